// SPDX-License-Identifier: GPL-3.0-or-later
// Latin spellings of a place: the usual transliterations of its Russian names (the npm
// package iuliia, one of the generator's pinned packages) and the sources' near forms.
import test from 'node:test';
import assert from 'node:assert/strict';
import { spellingsOf } from './spellings.mjs';
import { latinKey } from './russian_name.mjs';

test('Latin spellings: the usual transliterations and the sources\' near forms, no codes or other scripts', () => {
  const kharkiv = spellingsOf(['Харьков'], ['Kharkiv', 'Kharkov', 'Charkow', 'HRK', 'kharkwf', 'Jarkov'], [latinKey('Kharkiv')]);
  assert.ok(kharkiv.includes('Kharkov') && kharkiv.includes('Harkov'), kharkiv.join());
  for (const junk of ['HRK', 'kharkwf', 'Kharkiv']) assert.ok(!kharkiv.includes(junk), junk);
  const almaty = spellingsOf(['Алматы', 'Алма-Ата', 'Верный'], ['Almaty'], [latinKey('Almaty')]);
  assert.ok(almaty.includes('Alma-Ata') && almaty.includes('Vernyy'), almaty.join());
});
