// SPDX-License-Identifier: GPL-3.0-or-later
// Readers of the generator's other Russian sources and of its own tables: GNOME's
// weather locations (libgweather's cities with their Russian names), the former names
// and the share of Russian speakers per country.

import fs from 'node:fs';
import { readMo, readTable, distanceKm, fold } from './inputs.mjs';
import { latinKey, isCyrillic } from './russian_name.mjs';

const formerSoviet = new Set(['RU', 'UA', 'BY', 'KZ', 'UZ', 'KG', 'TJ', 'TM', 'AZ', 'AM', 'GE', 'MD', 'LT', 'LV', 'EE']);

// libgweather's cities: English name and coordinates in Locations.xml, the Russian name
// in its .mo under the name (with the context "City in X, Y" where names repeat).
export function readGweather(xmlFile, moFile) {
  const xml = fs.readFileSync(xmlFile, 'utf8');
  const mo = readMo(moFile);
  const cities = [];
  for (const m of xml.matchAll(/<city>([\s\S]*?)<\/city>/g)) {
    const n = m[1].match(/<_name(?: msgctxt="([^"]*)")?>([^<]*)<\/_name>/);
    const c = m[1].match(/<coordinates>([-\d.]+) ([-\d.]+)<\/coordinates>/);
    if (!n || !c) continue;
    const name = n[2].replace(/&amp;/g, '&').replace(/&apos;/g, "'");
    const ru = mo.get(n[1] ? `${n[1]}\u0004${name}` : name);
    if (ru && isCyrillic(ru)) cities.push({ key: latinKey(name), ru: ru.trim(), lat: Number(c[1]), lon: Number(c[2]) });
  }
  return cities;
}

// Each city's place: the most populous place within 25 km whose Latin name or ASCII
// name or a Latin alternate is the city's English name. Map from place id to the name.
export function matchGweather(cities, places) {
  const byKey = new Map();
  for (const p of places) {
    for (const k of new Set([p.latin, p.ascii, ...p.alternates.filter((a) => /^[\x20-\x7e]+$/.test(a))].map(latinKey))) {
      if (!byKey.has(k)) byKey.set(k, []);
      byKey.get(k).push(p);
    }
  }
  const names = new Map();
  for (const c of cities) {
    let best = null;
    for (const p of byKey.get(c.key) ?? []) {
      if (distanceKm(c.lat, c.lon, Number(p.lat), Number(p.lon)) > 25) continue;
      if (!best || p.population > best.population) best = p;
    }
    // Russian joins the words of a foreign name by hyphens (Санта-Марта, Колд-Лейк).
    const ru = formerSoviet.has(best?.country) ? c.ru : c.ru.replace(/ (?=\S)/g, '-');
    if (best && !names.has(best.id)) names.set(best.id, ru);
  }
  return names;
}

// tools/atlas/former_names.tsv: id, former name, from, until, today's name (for the
// reader), source. Checked: the place exists, the years are years, the row is whole.
export function readFormerNames(file, placeById) {
  const rows = [];
  for (const f of readTable(file)) {
    const [id, name, from, until, today, source] = f;
    const where = `former_names.tsv: ${f.join(' | ')}`;
    if (f.length !== 6 || !name || !source) throw new Error(`${where}: expected 6 columns`);
    if (!placeById.has(Number(id))) throw new Error(`${where}: no place ${id}`);
    if ((from && !/^\d{3,4}$/.test(from)) || !/^\d{3,4}$/.test(until) || (from && Number(from) > Number(until)))
      throw new Error(`${where}: bad years`);
    rows.push({ id: Number(id), name, from, until, today, source });
  }
  rows.sort((a, b) => a.id - b.id || Number(a.until) - Number(b.until) || a.name.localeCompare(b.name));
  return rows;
}

// tools/atlas/russian_speakers.tsv: country code, share 0..1, source.
export function readRussianSpeakers(file) {
  const share = new Map();
  for (const [code, value, source] of readTable(file)) {
    const v = Number(value);
    if (!/^[A-Z]{2}$/.test(code) || !(v >= 0 && v <= 1) || !source) throw new Error(`russian_speakers.tsv: bad row ${code}`);
    share.set(code, v);
  }
  return share;
}

export { fold };

// tools/atlas/names.tsv: id, the Russian name, source: names that no rule gives right.
export function readNames(file, ids) {
  return readTable(file).map((f) => {
    const [id, name, source] = f;
    if (f.length !== 3 || !name || !source || !isCyrillic(name)) throw new Error(`names.tsv: bad row ${f.join(' | ')}`);
    if (!ids.has(Number(id))) throw new Error(`names.tsv: no place ${id}`);
    return { id: Number(id), name };
  });
}
