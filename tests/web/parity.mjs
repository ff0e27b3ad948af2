// SPDX-License-Identifier: GPL-3.0-or-later
// The page's module gives the desktop's answers. Through the native command line and
// through lunovid.wasm under node (with the site's place list, zones and horoscope
// table, as the page gets them):
//   - every birth of births.csv the batch takes (coordinates or a place): the batch's
//     columns (lunar day, preceding new moon, boundary, the worlds and the circle) or,
//     for a birth refused, the same field and problem;
//   - a share of them and every typed lunar day and bad text: the whole --json answer
//     byte for byte, or the same field and problem;
//   - calendars of a few years at polar and ordinary places, with zone histories and
//     fixed offsets: the whole --calendar --json byte for byte;
//   - the iCalendar file of a month, line for line but the moment it was made (DTSTAMP).
//   node parity.mjs [--cli PATH] [--module PATH/lunovid.wasm] [--site DIR] [--births FILE]
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs, promisify } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const { values: options } = parseArgs({
  options: {
    cli: { type: 'string', default: process.env.LUNOVID_CLI ?? path.join(root, 'build/dist/lunovid-cli') },
    module: { type: 'string', default: process.env.LUNOVID_MODULE ?? path.join(root, 'build-web/web/lunovid.wasm') },
    site: { type: 'string', default: process.env.LUNOVID_SITE ?? path.join(root, 'build-web/site') },
    births: { type: 'string', default: path.join(here, 'births.csv') },
  },
});

const { loadEngine, partFile } = await import(path.join(root, 'web/site/engine.js'));
const engine = await loadEngine(await readFile(options.module));
const site = (file) => readFile(path.join(options.site, file));
engine.loadPlaces(await site('atlas.ini'));
if (engine.loadRows(await site('horoscope.csv')).error) throw new Error('horoscope.csv is not read');
const zones = new Set();
async function loadZone(name) {
  if (zones.has(name)) return;
  zones.add(name);
  engine.loadZones(await site(`zones/${name}`));
}

// The command line, as many at once as there are cores (and one more waiting on its start).
const run = promisify(execFile);
async function cli(args) {
  try {
    const { stdout, stderr } = await run(options.cli, args, { encoding: 'utf8', maxBuffer: 1 << 26 });
    return { status: 0, stdout, stderr };
  } catch (e) {
    if (typeof e.code !== 'number') throw e;
    return { status: e.code, stdout: e.stdout, stderr: e.stderr };
  }
}
async function inPool(items, work) {
  const results = new Array(items.length);
  let next = 0;
  const lanes = Math.max(2, os.cpus().length + 1);
  await Promise.all(Array.from({ length: lanes }, async () => {
    while (next < items.length) {
      const i = next++;
      results[i] = await work(items[i]);
    }
  }));
  return results;
}

// The command line's words for a refused field, as the field and problem they name
// (where it gives two problems the same words, the one class of both).
const FLAG_FIELDS = { date: 'date', time: 'time', zone: 'zone', lat: 'latitude', lon: 'longitude', place: 'place',
  'lunar-day': 'lunarDay' };
const CLASSES = [
  [/^missing$|^give a place or (--)?lat and (--)?lon$/, 'missing'],
  [/is not a lunar day/, 'lunarDay'],
  [/is not an? (date|time|decimal number|offset)/, 'notAValue'],
  [/^no such date/, 'noSuchDate'],
  [/^must lie between/, 'outOfRange'],
  [/is not in the place list/, 'notInPlaceList'],
  [/names (several|\d+) places/, 'severalPlaces'],
  [/has no latitude or longitude/, 'placeWithoutCoordinates'],
  [/give either a place or lat and lon/, 'placeAndCoordinates'],
  [/of the place is unknown here/, 'unknownZone'],
  [/did not exist in/, 'timeSkipped'],
];
function nativeRefusal(message) {
  const m = /^(?:lunovid-cli: )?(?:--)?([a-z-]+): (.*)$/m.exec(message);
  if (!m) return `unread: ${message.trim()}`;
  const found = CLASSES.find(([pattern]) => pattern.test(m[2]));
  return `${FLAG_FIELDS[m[1]]} ${found ? found[1] : `unread: ${m[2]}`}`;
}
function moduleRefusal(e) {
  let problem = e.problem;
  if (e.field === 'lunarDay' && (problem === 'notAValue' || problem === 'outOfRange')) problem = 'lunarDay';
  if (e.field === 'date' && problem === 'outOfRange') problem = 'noSuchDate';
  if (problem === 'placeWithoutZone') problem = 'missing';
  return `${e.field} ${problem}`;
}

let differences = 0;
const differ = (what, expected, got) => {
  if (++differences <= 10) console.error(`parity: ${what}\n  native ${expected}\n  wasm   ${got}`);
};

// Asks the module again with the atlas's parts it needed, as the page does.
async function withParts(ask) {
  for (;;) {
    const answer = ask();
    const wanted = engine.wantedParts();
    if (wanted.length === 0) return answer;
    for (const key of wanted) {
      const bytes = await site(partFile(key)).catch((e) => (e.code === 'ENOENT' ? null : Promise.reject(e)));
      engine.addPart(key, bytes);
    }
  }
}

// The module's answer for a birth's texts; the page fetches a place's zone when the
// module names it.
async function moduleAnswer(fields) {
  let answer = await withParts(() => engine.answer(fields));
  const unknown = /"problem":"unknownZone"/.test(answer) && JSON.parse(answer).error.zoneName;
  if (unknown && !zones.has(unknown)) {
    await loadZone(unknown);
    answer = await withParts(() => engine.answer(fields));
  }
  return answer;
}

// ---- Births ------------------------------------------------------------------------

const text = await readFile(options.births, 'utf8');
const [head, ...records] = text.trimEnd().split('\n');
const names = head.split(',');
const FLAGS = { date: 'date', time: 'time', zone: 'zone', lat: 'lat', lon: 'lon', place: 'place', lunarDay: 'lunar-day' };
const births = records.map((record, i) => {
  const fields = Object.fromEntries(record.split(',').map((v, k) => [names[k], v]).filter(([, v]) => v !== ''));
  return { i, record, fields, args: [...Object.entries(fields).map(([k, v]) => `--${FLAGS[k]}=${v}`), '--json'] };
});

let started = performance.now();
let moduleTime = 0;
const answers = [];
for (const b of births) {
  const t = performance.now();
  answers.push(await moduleAnswer(b.fields));
  moduleTime += performance.now() - t;
}

// The batch: births at coordinates and births at places, a file each (its place column
// is read only without coordinate columns).
function csvRecords(output) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < output.length; ++i) {
    const c = output[i];
    if (quoted) {
      if (c === '"' && output[i + 1] === '"') field += output[++i];
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; }
    else if (c === '\n') { row.push(field); rows.push(row); row = []; field = ''; }
    else field += c;
  }
  return rows;
}
// The batch reads its cells as spreadsheets save them, which the window and the page do
// not: a date DD.MM.YY (00-29 as 20YY, 30-99 as 19YY) or YYYY-MM-DD, either with a time
// of day of 0:00 or 0:00:00 after it, and a time HH:MM:00. Its answer is the page's for
// the birth as the batch reads it.
function asBatchReads(fields) {
  const f = { ...fields };
  const zero = '(?: 0?0:00(?::00)?)?';
  let m;
  if ((m = new RegExp(`^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2})${zero}$`).exec(f.date ?? ''))) {
    f.date = `${m[1].padStart(2, '0')}.${m[2].padStart(2, '0')}.${Number(m[3]) < 30 ? '20' : '19'}${m[3]}`;
  } else if ((m = new RegExp(`^(\\d{4})-(\\d{1,2})-(\\d{1,2})${zero}$`).exec(f.date ?? ''))) {
    f.date = `${m[3].padStart(2, '0')}.${m[2].padStart(2, '0')}.${m[1]}`;
  }
  if ((m = /^(\d{1,2}:\d{2}):00$/.exec(f.time ?? ''))) f.time = m[1];
  return f;
}
const COLUMNS = ['lunar_day', 'preceding_new_moon', 'boundary_minutes', 'birth_world', 'circle', 'lunar_day_world',
  'result_world'];
const batchGroups = [
  { columns: ['date', 'time', 'zone', 'lat', 'lon'], births: births.filter((b) => !b.fields.lunarDay && !b.fields.place) },
  { columns: ['date', 'time', 'zone', 'place'],
    births: births.filter((b) => !b.fields.lunarDay && b.fields.place && !b.fields.lat && !b.fields.lon) },
];
const dir = await mkdtemp(path.join(os.tmpdir(), 'lunovid-parity-'));
let batched = 0;
try {
  for (const group of batchGroups) {
    const file = path.join(dir, 'births.csv');
    await writeFile(file, [group.columns.join(','), ...group.births.map((b) => group.columns.map((c) => b.fields[c] ?? '')
      .join(','))].join('\n') + '\n');
    const out = await cli(['--batch', file]);
    if (out.status !== 0) throw new Error(`--batch: ${out.stderr}`);
    const [header, ...rows] = csvRecords(out.stdout);
    const at = (name) => header.indexOf(name);
    if (rows.length !== group.births.length) throw new Error(`--batch answered ${rows.length} of ${group.births.length}`);
    const read = await Promise.all(group.births.map((b) => {
      const fields = asBatchReads(b.fields);
      return fields.date === b.fields.date && fields.time === b.fields.time ? answers[b.i] : moduleAnswer(fields);
    }));
    group.births.forEach((b, k) => {
      const row = rows[k];
      const native = row[at('lunar_day')] === '' ? nativeRefusal(row[at('error')])
        : COLUMNS.map((c) => row[at(c)]).join(',');
      const a = JSON.parse(read[k]);
      const page = a.error ? moduleRefusal(a.error) : [a.lunarDay, a.precedingNewMoon.replace('T', ' '),
        a.boundaryMinutes ?? '', a.birthWorld, a.circle, a.lunarDayWorld, a.resultWorld].join(',');
      if (page !== native) differ(`--batch ${b.record}`, native, page);
      ++batched;
    });
  }
} finally {
  await rm(dir, { recursive: true, force: true });
}

// The whole answer, one process a birth: a share of the births the batch took, and
// every one it cannot take.
const whole = births.filter((b) => b.fields.lunarDay || (b.fields.place && (b.fields.lat || b.fields.lon)) ||
  b.i % 6 === 0 || !/^\d\d\.\d\d\.\d{4}$/.test(b.fields.date ?? '') || !/^\d\d:\d\d$/.test(b.fields.time ?? '-'));
const native = await inPool(whole, (b) => cli(b.args));
let refused = 0;
whole.forEach((b, k) => {
  const n = native[k];
  const answer = answers[b.i];
  if (n.status === 0) {
    if (answer !== n.stdout.trimEnd()) differ(b.record, n.stdout.trimEnd(), answer);
  } else {
    ++refused;
    const page = answer.startsWith('{"error"') ? moduleRefusal(JSON.parse(answer).error) : 'answered';
    if (page !== nativeRefusal(n.stderr)) differ(b.record, `${n.stderr.trim()} (${nativeRefusal(n.stderr)})`, page);
  }
});
console.log(`parity: ${births.length} births: ${batched} through --batch, ${whole.length} whole --json answers ` +
  `(${refused} refused) in ${((performance.now() - started) / 1000).toFixed(1)} s; ` +
  `wasm under node ${(moduleTime / births.length).toFixed(2)} ms a birth`);

// ---- Calendars ---------------------------------------------------------------------

const calendars = [
  { span: '1990', where: { place: 'Москва' } },             // summer time of the Soviet years
  { span: '2027', where: { place: 'Норильск' } },           // polar: days without moonrise
  { span: '2025-06', where: { place: 'Мурманск' } },        // two moonrises on 20 June, two lunar days
  { span: '2011', where: { place: 'Анадырь' } },            // a zone that changed its offset
  { span: '2000', where: { place: 'Сидней' } },             // summer time in the south
  { span: '2027', where: { lat: '78.2232', lon: '15.6267', zone: '1' } },  // polar, a fixed offset
  { span: '1900', where: { lat: '-54.8019', lon: '-68.303', zone: '-3.5' } },
  { span: '2027-03', where: { lat: '0', lon: '0', zone: '0' } },
];
const calendarArgs = (c) => [`--calendar=${c.span}`, ...Object.entries(c.where).map(([k, v]) => `--${k}=${v}`)];
started = performance.now();
const nativeCalendars = await inPool(calendars, (c) => cli([...calendarArgs(c), '--json']));
for (const [i, c] of calendars.entries()) {
  const request = { ...c.where, span: c.span };
  if (c.where.place) await moduleAnswer({ place: c.where.place, date: '01.01.2000', time: '12:00' });
  const page = await withParts(() => engine.calendar(request));
  if (nativeCalendars[i].status !== 0) differ(`calendar ${calendarArgs(c).join(' ')}`, nativeCalendars[i].stderr, page);
  else if (page !== nativeCalendars[i].stdout.trimEnd()) differ(`calendar ${calendarArgs(c).join(' ')}`, nativeCalendars[i].stdout.trimEnd(), page);
}

// The iCalendar file of a month: the same lines but the moment each was made.
const icsDir = await mkdtemp(path.join(os.tmpdir(), 'lunovid-parity-'));
try {
  const file = path.join(icsDir, 'month.ics');
  const c = { span: '1990-03', where: { place: 'Москва' } };
  const made = await cli([...calendarArgs(c), `--ics=${file}`]);
  if (made.status !== 0) throw new Error(made.stderr);
  const nativeIcs = (await readFile(file, 'utf8')).split('\r\n').filter((l) => !l.startsWith('DTSTAMP:'));
  const pageIcs = (await withParts(() => engine.ics({ ...c.where, span: c.span, now: String(Math.floor(Date.now() / 1000)) })))
    .split('\r\n').filter((l) => !l.startsWith('DTSTAMP:'));
  if (nativeIcs.join('\n') !== pageIcs.join('\n')) differ('iCalendar of 1990-03 at Москва', nativeIcs.length, pageIcs.length);
} finally {
  await rm(icsDir, { recursive: true, force: true });
}
console.log(`parity: ${calendars.length} calendars and an iCalendar month compared in ` +
  `${((performance.now() - started) / 1000).toFixed(1)} s`);

// ---- Places picked as the user types ------------------------------------------------

// The page asks for a pick by its label (--place), or by its id (--place-id) when two
// places share the label: both give the command line's answer, births counted on the
// place's civil clock, for births round its clock changes and for its calendar.
const picks = [
  { typed: 'новосиб', name: 'Новосибирск', dates: ['27.03.1983 01:30', '30.09.1984 02:30', '26.03.2011 23:59', '26.10.2014 01:59'] },
  { typed: 'анады', name: 'Анадырь', dates: ['28.03.2010 02:30', '01.04.1981 00:30', '15.07.2027 12:00'] },
  { typed: 'петропавловск-к', name: 'Петропавловск-Камчатский', dates: ['31.03.1991 01:59', '29.09.1991 02:30'] },
  { typed: 'сидне', name: 'Сидней', dates: ['05.10.1997 02:30', '30.03.1997 02:30', '01.01.1950 00:00'] },
  { typed: 'нью-й', name: 'Нью-Йорк', dates: ['10.03.2024 02:30', '03.11.2024 01:30', '01.01.1900 12:00'] },
  { typed: 'калинингр', name: 'Калининград', dates: ['01.04.1945 00:30', '26.03.1989 02:30'] },
];
started = performance.now();
let picked = 0;
for (const p of picks) {
  const found = (await withParts(() => engine.search(p.typed))).places.find((f) => f.name === p.name);
  if (!found) {
    differ(`search "${p.typed}"`, p.name, 'not found');
    continue;
  }
  for (const [key, flag, value] of [['place', 'place', found.label], ['placeId', 'place-id', found.id]]) {
    if (!value) continue;
    for (const when of p.dates) {
      const [date, time] = when.split(' ');
      const page = await moduleAnswer({ asWindow: true, [key]: value, date, time });
      const n = await cli([`--${flag}=${value}`, `--date=${date}`, `--time=${time}`, '--json']);
      if (n.status === 0 ? page !== n.stdout.trimEnd()
        : !page.startsWith('{"error"') || moduleRefusal(JSON.parse(page).error) !== nativeRefusal(n.stderr)) {
        differ(`pick ${p.name} by ${key} at ${when}`, n.status === 0 ? n.stdout.trimEnd() : n.stderr.trim(), page);
      }
      ++picked;
    }
  }
  const nativeCalendar = await cli([`--calendar=${p.dates[0].slice(6, 10)}`, `--place=${found.label}`, '--json']);
  const pageCalendar = await withParts(() => engine.calendar({ place: found.label, span: p.dates[0].slice(6, 10) }));
  if (pageCalendar !== nativeCalendar.stdout.trimEnd()) differ(`calendar of ${found.label}`, nativeCalendar.stdout.trimEnd(), pageCalendar);
}
console.log(`parity: ${picked} births at ${picks.length} places picked by label and id, and their calendars, in ` +
  `${((performance.now() - started) / 1000).toFixed(1)} s`);

console.log(`parity: ${differences} differences in all`);
process.exit(differences === 0 ? 0 : 1);
