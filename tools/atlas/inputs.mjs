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
