// SPDX-License-Identifier: GPL-3.0-or-later
// Assembles the site from the page's sources and the module:
//   node assemble_site.mjs SOURCES MODULE.wasm OUT
// OUT/index.html holds the style and the module (gzipped, in base64, a block of data the
// page reads and never runs), OUT/app.js the page's one script: the page allows only
// its own script files to run, and the module fetched on its own would cost another
// round trip before the page can compute. The data the build wrote into OUT beforehand
// (atlas.ini, horoscope.csv, zones/, atlas/, pictures/, icons/) is fetched when first
// needed; OUT/checks.txt gives each zone's, part's and picture's length and digest,
// app.js those of the first data and of checks.txt, sw.js those of the page's files
// (index.html, app.js, the manifest, the icons). OUT/sw.js keeps the site for visits
// without a network, its versions drawn from the page's and the data's contents.
import { createHash } from 'node:crypto';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const [sources, modulePath, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node assemble_site.mjs SOURCES MODULE.wasm OUT');
  process.exit(2);
}
const read = (name) => readFile(path.join(sources, name), 'utf8');

// Replaces the one occurrence of `tag` in the page, or stops the build.
function replaceOnce(text, tag, replacement) {
  const at = text.indexOf(tag);
  if (at < 0 || text.indexOf(tag, at + 1) >= 0) {
    console.error(`assemble_site: ${tag} must occur exactly once in its file`);
    process.exit(1);
  }
  return text.slice(0, at) + replacement + text.slice(at + tag.length);
}

// Every file under a folder of OUT, as site paths, sorted (Debian's node 18 has no
// recursive readdir).
async function filesUnder(folder) {
  const files = [];
  for (const e of await readdir(path.join(out, folder), { withFileTypes: true })) {
    const name = `${folder}/${e.name}`;
    if (e.isDirectory()) files.push(...await filesUnder(name));
    else if (e.isFile()) files.push(name);
  }
  return files.sort();
}

// The length and digest of a file as checks.js compares them.
const checkOf = (bytes) => ({ length: bytes.length, digest: createHash('sha256').update(bytes).digest('hex').slice(0, 12) });
const dataFiles = ['atlas.ini', 'horoscope.csv', ...await filesUnder('zones'), ...await filesUnder('atlas'),
  ...await filesUnder('pictures')];
const laterLines = [];
const firstChecks = {};
const data = createHash('sha256');
for (const file of dataFiles) {
  const bytes = await readFile(path.join(out, file));
  data.update(file).update('\0').update(bytes);
  const check = checkOf(bytes);
  if (file.includes('/')) laterLines.push(`${file} ${check.length} ${check.digest}\n`);
  else firstChecks[file] = check;
}
const laterChecks = Buffer.from(laterLines.join(''));
firstChecks['checks.txt'] = checkOf(laterChecks);
// The data's version: a new atlas, zone or table renews the copies of the data alone.
const dataVersion = data.digest('hex').slice(0, 16);

// One script: the page's modules in an order where each comes after those whose
// top-level code it needs, without their imports of one another and their exports (the
// page's one file to fetch before it runs).
const MODULES = ['checks.js', 'engine.js', 'lunation.js', 'page.js', 'data.js', 'place.js', 'pictures.js', 'address.js',
  'calendar.js', 'app.js'];
const parts = [];
const names = new Map();
const bundle = (name, text) => {
  text = text.replace(/^import (\{[^}]*\} from )?'\.\/[\w-]+\.js';\n/gm, '').replace(/^export /gm, '');
  if (/^(import|export)\b/m.test(text)) {
    console.error(`assemble_site: ${name} imports or exports beyond the page's own files`);
    process.exit(1);
  }
  for (const [, declared] of text.matchAll(/^(?:const|let|var|class|function|async function) ([\w$]+)/gm)) {
    if (names.has(declared)) {
      console.error(`assemble_site: ${declared} is declared in ${names.get(declared)} and in ${name}`);
      process.exit(1);
    }
    names.set(declared, name);
  }
  return `// ---- ${name}\n${text}`;
};
const withoutExports = (text) => text.replace(/^export /gm, '');
const checksSource = replaceOnce(await read('checks.js'), "'@LUNOVID_FIRST_CHECKS@'", JSON.stringify(firstChecks, null, 1));
for (const name of MODULES) parts.push(bundle(name, name === 'checks.js' ? checksSource : await read(name)));
const script = parts.join('\n');
const wasm = await readFile(modulePath);
let page = await read('index.html');
if (/<script(?![^>]*\b(src=|type="application\/wasm"))/i.test(page)) {
  console.error('assemble_site: index.html holds a script of its own, which the page\'s policy would not run');
  process.exit(1);
}
page = replaceOnce(page, '<link rel="stylesheet" href="style.css">', `<style>\n${await read('style.css')}</style>`);
page = replaceOnce(page, '<script type="application/wasm" id="lunovid-wasm"></script>',
  `<script type="application/wasm" id="lunovid-wasm">${gzipSync(wasm, { level: 9 }).toString('base64')}</script>`);

// The page's files, kept at the service worker's installation (the icons are kept when
// the browser fetches them, to install the page).
const manifest = await read('manifest.webmanifest');
JSON.parse(manifest);
const pageChecks = { 'index.html': checkOf(Buffer.from(page)), 'app.js': checkOf(Buffer.from(script)),
  'manifest.webmanifest': checkOf(Buffer.from(manifest)) };
const iconChecks = {};
for (const icon of await filesUnder('icons')) iconChecks[icon] = checkOf(await readFile(path.join(out, icon)));
const pageVersion = createHash('sha256').update(JSON.stringify([pageChecks, iconChecks])).digest('hex').slice(0, 16);
const worker = `// ---- checks.js\n${withoutExports(checksSource)}\n// ---- sw.js\n` +
  replaceOnce(replaceOnce(replaceOnce(await read('sw.js'), '@LUNOVID_VERSION@', pageVersion),
    '@LUNOVID_DATA_VERSION@', dataVersion), "'@LUNOVID_PAGE_CHECKS@'", JSON.stringify(pageChecks))
    .replace("'@LUNOVID_ICON_CHECKS@'", JSON.stringify(iconChecks));

await mkdir(out, { recursive: true });
await writeFile(path.join(out, 'index.html'), page);
await writeFile(path.join(out, 'app.js'), script);
await writeFile(path.join(out, 'manifest.webmanifest'), manifest);
await writeFile(path.join(out, 'checks.txt'), laterChecks);
await writeFile(path.join(out, 'sw.js'), worker);
