// SPDX-License-Identifier: GPL-3.0-or-later
// Readers of the generator's inputs and small helpers shared with measure.mjs.

import fs from 'node:fs';

// A gettext .mo file as a map from message id to translation.
export function readMo(file) {
  const b = fs.readFileSync(file);
  const magic = b.readUInt32LE(0);
  const read = magic === 0x950412de ? (o) => b.readUInt32LE(o) : (o) => b.readUInt32BE(o);
  const count = read(8), ids = read(12), strs = read(16);
  const map = new Map();
  for (let i = 0; i < count; ++i) {
    const idLen = read(ids + 8 * i), idOff = read(ids + 8 * i + 4);
    const sLen = read(strs + 8 * i), sOff = read(strs + 8 * i + 4);
    const id = b.toString('utf8', idOff, idOff + idLen);
    if (id) map.set(id, b.toString('utf8', sOff, sOff + sLen));
  }
  return map;
}

// data/atlas.ini: Windows-1251, "name;55°45';37°37';Europe/Moscow".
export function readAtlasIni(file) {
  const text = new TextDecoder('windows-1251').decode(fs.readFileSync(file));
  const angle = (t) => {
    const m = t.trim().match(/^(-?)(\d+)°(\d+)'?/);
    if (!m) return NaN;
    const v = Number(m[2]) + Number(m[3]) / 60;
    return m[1] ? -v : v;
  };
  return text.split(/\r?\n/).filter((l) => l.trim()).map((l) => {
    const [name, lat, lon, zone] = l.split(';');
    return { name: name.trim(), lat: angle(lat), lon: angle(lon), zone: (zone ?? '').trim() };
  });
}

// The places the atlas keeps from GeoNames' cities500 (a line's fields): 1,000 people or
// more, 500 or more in Russia, Ukraine, Belarus and Kazakhstan; and the seats of
// administration, where people are born whatever the population figure (GeoNames gives
// many as 0): capitals and seats of regions everywhere (PPLC, PPLA), of districts in
// the countries where many Russian speakers live (PPLA2), down to the smallest ones at
// home (PPLA3, PPLA4).
export const homeCountries = new Set(['RU', 'UA', 'BY', 'KZ']);
export const russianSpeakerCountries = new Set(['IL', 'DE', 'US', 'CA', 'LT', 'LV', 'EE', 'UZ', 'KG', 'TJ', 'TM', 'AZ',
  'AM', 'GE', 'MD']);
export function kept(f) {
  const population = Number(f[14]), feature = f[7], country = f[8];
  if (population >= 1000 || (homeCountries.has(country) && population >= 500)) return true;
  if (feature === 'PPLC' || feature === 'PPLA') return true;
  if (feature === 'PPLA2') return homeCountries.has(country) || russianSpeakerCountries.has(country);
  return /^PPLA[34]$/.test(feature) && homeCountries.has(country);
}

// A tab-separated table of ours: '#' starts a comment line.
export function readTable(file) {
  return fs.readFileSync(file, 'utf8').split('\n')
    .filter((l) => l.trim() && !l.startsWith('#'))
    .map((l) => l.split('\t'));
}

export function fold(s) {
  return s.toLowerCase().replace(/ё/g, 'е').replace(/[-‐–]/g, ' ').replace(/\s+/g, ' ').trim();
}

export function distanceKm(lat1, lon1, lat2, lon2) {
  const r = Math.PI / 180;
  const a = Math.sin((lat2 - lat1) * r / 2) ** 2 +
    Math.cos(lat1 * r) * Math.cos(lat2 * r) * Math.sin((lon2 - lon1) * r / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.sqrt(a));
}
