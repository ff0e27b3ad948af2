// SPDX-License-Identifier: GPL-3.0-or-later
// Assembles the site from the page's sources and the module:
//   node assemble_site.mjs SOURCES MODULE.wasm OUT
// OUT/index.html holds everything the first calculation needs (style, scripts, the
// module gzipped in base64): on a slow network each
// further file would cost another round trip before the page can compute. The data the
// build wrote into OUT beforehand (atlas.ini, horoscope.csv, zones/, atlas/) is fetched
// when first needed. OUT/sw.js keeps the site for visits without a network, its
// versions drawn from the page's and the data's contents.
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
    console.error(`assemble_site: index.html must hold ${tag} exactly once`);
    process.exit(1);
  }
  return text.slice(0, at) + replacement + text.slice(at + tag.length);
}

function inlineScript(name, text) {
  if (/<\/script/i.test(text)) {
    console.error(`assemble_site: ${name} holds "</script", which would end the page's script early`);
    process.exit(1);
  }
  return text;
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

// One script: engine.js and lunation.js, then app.js without its imports of them (an
// import map of data: addresses would carry them in base64, which gzip packs badly).
const parts = [];
const names = new Map();
for (const name of ['engine.js', 'lunation.js', 'app.js']) {
  let text = inlineScript(name, await read(name));
  if (name === 'app.js') text = text.replace(/^import \{[^}]*\} from '\.\/(engine|lunation)\.js';\n/gm, '');
  else text = text.replace(/^export /gm, '');
  if (/^(import|export) /m.test(text)) {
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
  parts.push(`// ---- ${name}\n${text}`);
}
const wasm = await readFile(modulePath);
let page = await read('index.html');
page = replaceOnce(page, '<link rel="stylesheet" href="style.css">', `<style>\n${await read('style.css')}</style>`);
page = replaceOnce(page, '<script type="module" src="app.js"></script>', `<script type="module">\n${parts.join('\n')}</script>`);
page = replaceOnce(page, '<script type="application/wasm" id="lunovid-wasm"></script>',
  `<script type="application/wasm" id="lunovid-wasm">${gzipSync(wasm, { level: 9 }).toString('base64')}</script>`);

// The data's version: a new atlas, zone or table renews the copies of the data alone.
const dataFiles = ['atlas.ini', 'horoscope.csv', ...await filesUnder('zones'), ...await filesUnder('atlas')];
const data = createHash('sha256');
for (const file of dataFiles) data.update(file).update('\0').update(await readFile(path.join(out, file)));
const dataVersion = data.digest('hex').slice(0, 16);
const pageVersion = createHash('sha256').update(page).digest('hex').slice(0, 16);
const worker = (await read('sw.js'))
  .replace('@LUNOVID_VERSION@', pageVersion)
  .replace('@LUNOVID_DATA_VERSION@', dataVersion);

await mkdir(out, { recursive: true });
await writeFile(path.join(out, 'index.html'), page);
await writeFile(path.join(out, 'sw.js'), worker);
