// SPDX-License-Identifier: GPL-3.0-or-later
// The page's engine gives the desktop's answers: every birth of births.csv through the
// native command line (--batch) and through lunovid.wasm under node, compared byte for
// byte on the lunar day and the preceding new moon (and on which births are refused).
//   node parity.mjs [--cli PATH] [--module PATH/lunovid.wasm] [--births FILE]
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const { values: options } = parseArgs({
  options: {
    cli: { type: 'string', default: process.env.LUNOVID_CLI ?? path.join(root, 'build/dist/lunovid-cli') },
    module: { type: 'string', default: process.env.LUNOVID_MODULE ?? path.join(root, 'build-web/web/lunovid.wasm') },
    births: { type: 'string', default: path.join(here, 'births.csv') },
  },
});

const { loadEngine, Status } = await import(path.join(root, 'web/site/engine.js'));
const engine = await loadEngine(await readFile(options.module));

const two = (n) => String(n).padStart(2, '0');

// The two columns as the batch writes them: "11,1990-02-25 11:54", or "refused".
function wasmAnswer(fields) {
  const [day, month, year] = fields.date.split('.').map(Number);
  const [hour, minute] = fields.time.split(':').map(Number);
  const r = engine.lunarDay({ year, month, day, hour, minute, zoneHours: Number(fields.zone),
    latitude: Number(fields.lat), longitude: Number(fields.lon) });
  if (r.status !== Status.ok) return 'refused';
  const n = r.precedingNewMoon;
  return `${r.lunarDay},${n.year}-${two(n.month)}-${two(n.day)} ${two(n.hour)}:${two(n.minute)}`;
}

function nativeAnswers(file) {
  const out = execFileSync(options.cli, ['--batch', file, '--no-horoscope'], { encoding: 'utf8', maxBuffer: 1 << 28 });
  const lines = out.trimEnd().split('\n');
  const header = lines[0].split(',');
  const at = (name) => header.indexOf(name);
  return lines.slice(1).map((line) => {
    const f = line.split(',');
    return f[at('lunar_day')] === '' ? 'refused' : `${f[at('lunar_day')]},${f[at('preceding_new_moon')]}`;
  });
}

const text = await readFile(options.births, 'utf8');
const [head, ...records] = text.trimEnd().split('\n');
const names = head.split(',');
const native = nativeAnswers(options.births);
if (native.length !== records.length) {
  console.error(`parity: the command line answered ${native.length} of ${records.length} births`);
  process.exit(1);
}

let differences = 0;
const started = performance.now();
records.forEach((record, i) => {
  const fields = Object.fromEntries(record.split(',').map((v, k) => [names[k], v]));
  const wasm = wasmAnswer(fields);
  if (wasm !== native[i]) {
    if (++differences <= 10) console.error(`parity: ${record}\n  native ${native[i]}\n  wasm   ${wasm}`);
  }
});
const perBirth = (performance.now() - started) / records.length;
const refused = native.filter((a) => a === 'refused').length;
console.log(`parity: ${records.length} births (${refused} refused by both), ${differences} differences; ` +
  `wasm under node ${perBirth.toFixed(2)} ms per birth`);
process.exit(differences === 0 ? 0 : 1);
