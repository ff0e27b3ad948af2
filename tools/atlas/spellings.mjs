// SPDX-License-Identifier: GPL-3.0-or-later
// The Latin spellings a user may type for a place: its Russian name (and former names)
// in the transliterations people meet (Wikipedia's, BGN/PCGN, the passports' ICAO,
// the Moscow metro's, Yandex Maps', and the plain "h for х" one of chat), and the
// sources' Latin forms that are near one of them (Kharkov, Odessa, Kiev, Alma-Ata).

import iuliia from 'iuliia';
import { latinKey } from './russian_name.mjs';

const schemas = [iuliia.WIKIPEDIA, iuliia.BGN_PCGN, iuliia.ICAO_DOC_9303, iuliia.MOSMETRO, iuliia.YANDEX_MAPS,
  iuliia.TELEGRAM];

// The name in each scheme, as plain ASCII (no apostrophes for ь, ё as e).
export function transliterations(russian) {
  const out = [];
  for (const schema of schemas) {
    const t = iuliia.translate(russian.replace(/ё/g, 'е').replace(/Ё/g, 'Е'), schema)
      .replace(/[’'ʹʺ"]/g, '').normalize('NFD').replace(/[\u0300-\u036f]/g, '');
    if (/^[A-Za-z][A-Za-z .-]*$/.test(t) && !out.includes(t)) out.push(t);
  }
  return out;
}

// Edits between a and b, or 3 where they differ in length by more than 2.
function edits(a, b) {
  if (Math.abs(a.length - b.length) > 2) return 3;
  let prev = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; ++i) {
    const cur = [i];
    for (let j = 1; j <= b.length; ++j)
      cur[j] = Math.min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
    prev = cur;
  }
  return prev[b.length];
}

// `names`: the Russian name and former names; `latin`: the sources' Latin forms (GeoNames
// name and alternates); `taken`: keys already searched (the name and alternates column).
export function spellingsOf(names, latin, taken) {
  const seen = new Set(taken);
  const out = [];
  const add = (s) => {
    const k = latinKey(s);
    if (!k || seen.has(k) || s.length > 40 || /[,\t]/.test(s)) return;
    seen.add(k);
    out.push(s);
  };
  const made = names.flatMap(transliterations);
  for (const s of made) add(s);
  // A source's form one edit from a transliteration (two in a longer name), written as a
  // name (a capital, then small letters: not an airport's code); the six nearest.
  const keys = made.map(latinKey);
  const near = [];
  for (const s of new Set(latin)) {
    if (!/^[A-Z][a-z][A-Za-z .'-]+$/.test(s) || /[A-Z]{2}/.test(s)) continue;
    const k = latinKey(s);
    const d = Math.min(...keys.map((m) => edits(k, m)));
    if (d <= (k.length > 6 ? 2 : 1)) near.push([d, s]);
  }
  near.sort((a, b) => a[0] - b[0] || (a[1] < b[1] ? -1 : 1));
  for (const [, s] of near.slice(0, 6)) add(s);
  return out;
}
