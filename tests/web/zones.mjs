// SPDX-License-Identifier: GPL-3.0-or-later
// The page's zones are the desktop's: for every zone the site carries, the clock
// readings round every change of 1800-2199 (either side of where a skipped or doubled
// hour begins and ends) and a reading every fifth year, read by the system's zone
// database natively (zone_probe) and by the module from the site's zone files; the
// offset, the kind of reading, the summer flag and the note on old Soviet dates must be
// the same for every reading.
//   node zones.mjs [--site DIR] [--probe PATH/zone_probe] [--module PATH/lunovid.wasm]
import { execFileSync } from 'node:child_process';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const { values: options } = parseArgs({
  options: {
    site: { type: 'string', default: process.env.LUNOVID_SITE ?? path.join(root, 'build-web/site') },
    probe: { type: 'string', default: path.join(root, 'build-web/host/tests/web/native/zone_probe') },
    module: { type: 'string', default: process.env.LUNOVID_MODULE ?? path.join(root, 'build-web/web/lunovid.wasm') },
  },
});

const { loadEngine } = await import(path.join(root, 'web/site/engine.js'));
const engine = await loadEngine(await readFile(options.module));

async function zoneFiles(folder, prefix = '') {
  const names = [];
  for (const e of await readdir(folder, { withFileTypes: true })) {
    if (e.isDirectory()) names.push(...await zoneFiles(path.join(folder, e.name), `${prefix}${e.name}/`));
    else names.push(`${prefix}${e.name}`);
  }
  return names.sort();
}

const zonesDir = path.join(options.site, 'zones');
const names = await zoneFiles(zonesDir);
for (const name of names) {
  const r = engine.loadZones(await readFile(path.join(zonesDir, name)));
  if (!r.zones || r.zones.length !== 1 || r.zones[0] !== name) {
    console.error(`zones: zones/${name} does not hold the zone ${name}: ${JSON.stringify(r)}`);
    process.exit(1);
  }
}

const started = performance.now();
const native = execFileSync(options.probe, { input: names.join('\n'), encoding: 'utf8', maxBuffer: 1 << 28 })
  .trimEnd().split('\n');
let differences = 0;
const counts = { ordinary: 0, skipped: 0, repeated: 0 };
for (const line of native) {
  const [zone, reading, minutes, kind, summer, uncertain] = line.split(' ');
  if (reading === 'unknown') {
    ++differences;
    console.error(`zones: the site carries ${zone}, which the system's database does not have`);
    continue;
  }
  const [date, time] = reading.split('T');
  const r = engine.zoneOfPlace({ zone, date: date.split('-').reverse().join('.'), time });
  const z = r.zone ?? {};
  const page = `${zone} ${reading} ${z.offsetMinutes} ${z.kind} ${z.summerTime ? 1 : 0} ${z.uncertain ? 1 : 0}`;
  ++counts[kind];
  if (page !== line && ++differences <= 10) console.error(`zones: native ${line}\n       page   ${page}`);
}
console.log(`zones: ${names.length} zones, ${native.length} readings (${counts.skipped} skipped, ` +
  `${counts.repeated} repeated), ${differences} differences; ${((performance.now() - started) / 1000).toFixed(1)} s`);
process.exit(differences === 0 && native.length > names.length * 40 ? 0 : 1);
