// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's other sources and tables: GNOME's cities matched to places, former
// names checked as they are read, Ukrainian forms turned Russian.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { matchGweather, readFormerNames, readNames } from './sources.mjs';
import { russianOfUkrainian, ukrainianShape } from './russian_name.mjs';
import { latinKey } from './russian_name.mjs';

const place = (id, latin, lat, lon, population, alternates = []) =>
  ({ id, latin, ascii: latin, alternates, lat: String(lat), lon: String(lon), population });

test('a GNOME city names the most populous place of its name nearby, not a namesake far away', () => {
  const places = [place(1, 'Springfield', 39.80, -89.64, 114000), place(2, 'Springfield', 39.78, -89.60, 900),
    place(3, 'Springfield', 37.21, -93.29, 169000), place(4, 'Chicago Heights', 41.5, -87.6, 30000)];
  const names = matchGweather([{ key: latinKey('Springfield'), ru: 'Спрингфилд', lat: 39.80, lon: -89.65 }], places);
  assert.deepEqual([...names], [[1, 'Спрингфилд']]);
});

test('former names: a row that does not check out stops the generator, naming it', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'former-'));
  const file = path.join(dir, 'former_names.tsv');
  const ids = new Map([[1486209, {}]]);
  const rows = [['1486209\tСвердловск\t1924\t1991\tЕкатеринбург\tУказ, 1991', null],
    ['1486209\tСвердловск\t1991\t1924\tЕкатеринбург\tУказ, 1991', /bad years/],
    ['42\tСвердловск\t1924\t1991\tЕкатеринбург\tУказ, 1991', /no place 42/],
    ['1486209\tСвердловск\t1924\t1991\tЕкатеринбург', /6 columns/]];
  for (const [row, error] of rows) {
    fs.writeFileSync(file, `# comment\n${row}\n`);
    if (error) assert.throws(() => readFormerNames(file, ids), error, row);
    else assert.deepEqual(readFormerNames(file, ids).map((r) => [r.name, r.from, r.until]), [['Свердловск', '1924', '1991']]);
  }
  fs.rmSync(dir, { recursive: true });
});

test('names by hand: a row without a source, a Russian name or a place stops the generator', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'names-'));
  const file = path.join(dir, 'names.tsv');
  const ids = new Set([618577]);
  const rows = [['618577\tБендеры\tБСЭ', null], ['618577\tБендеры', /bad row/], ['618577\tBender\tБСЭ', /bad row/],
    ['42\tБендеры\tБСЭ', /no place 42/]];
  for (const [row, error] of rows) {
    fs.writeFileSync(file, `# comment\n${row}\n`);
    if (error) assert.throws(() => readNames(file, ids), error, row);
    else assert.deepEqual(readNames(file, ids), [{ id: 618577, name: 'Бендеры' }]);
  }
  fs.rmSync(dir, { recursive: true });
});

test('a Ukrainian form in Russian letters gives way to the Russian one, a Russian name stays', () => {
  const cases = [['Великодолинське', [], { name: 'Великодолинское', kind: 'made' }],
    ['Усатове', ['Usatove', 'Усатово'], { name: 'Усатово', kind: 'ru' }],
    ['Веселинове', [], { name: 'Веселиново', kind: 'made' }],
    ['Трудове', ['Trudove', 'Трудовое'], { name: 'Трудовое', kind: 'ru' }],
    ['Вишневе', ['Vyshneve', 'Вишнëвое'], { name: 'Вишневое', kind: 'ru' }], ['Зарічне', [], { name: 'Заречное', kind: 'made' }]];
  for (const [name, alternates, want] of cases) assert.deepEqual(russianOfUkrainian(name, alternates), want, name);
  for (const russian of ['Одесса', 'Белгород-Днестровский', 'Ровно', 'Кривой Рог']) assert.equal(ukrainianShape(russian), false, russian);
});
