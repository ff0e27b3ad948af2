// SPDX-License-Identifier: GPL-3.0-or-later
// The data, fetched when first needed, checked against the build's checks and kept by
// the service worker: the horoscope table, the place list, zones, the world atlas's
// parts; and the mark that something is being waited for.
import { FIRST_CHECKS, matchesCheck, readChecks } from './checks.js';
import { partFile } from './engine.js';
import { $ } from './page.js';

// The engine (the project's C++ domain), once the module has loaded.
export let engine = null;
export function useEngine(loaded) {
  engine = loaded;
}

// A copy that does not match its check is dropped from the service worker's caches, so
// that the next fetch goes to the network.
async function dropCopies(path) {
  if (!('caches' in window)) return;
  const url = new URL(path, document.baseURI).href;
  for (const name of await caches.keys()) {
    if (name.startsWith('lunovid-')) await (await caches.open(name)).delete(url);
  }
}

// A file of the site, as the build wrote it: what does not match its check is dropped and
// fetched once more; twice wrong, it is "damaged". Any other failure is the network's.
async function fetchChecked(path, check) {
  for (let tries = 0; tries < 2; ++tries) {
    const response = await fetch(path, tries ? { cache: 'reload' } : {});
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (await matchesCheck(check, bytes)) return bytes;
    await dropCopies(path);
  }
  throw Object.assign(new Error(`${path}: not the site's file`), { damaged: true });
}

// A file the site does not hold (not in its checks) is "missing".
async function fetchBytes(path) {
  const check = FIRST_CHECKS[path] ?? (await loadChecks()).get(path);
  if (!check) throw Object.assign(new Error(`${path}: not on the site`), { missing: true });
  return fetchChecked(path, check);
}

// A load that failed is tried again at the next need.
function once(cache, key, load) {
  if (!cache.has(key)) {
    cache.set(key, load().catch((error) => {
      cache.delete(key);
      throw error;
    }));
  }
  return cache.get(key);
}
const loads = new Map();

// The checks of the zones and the atlas's parts.
const loadChecks = () => once(loads, 'checks', async () =>
  readChecks(new TextDecoder().decode(await fetchChecked('checks.txt', FIRST_CHECKS['checks.txt']))));

export const loadRows = () => once(loads, 'rows', async () => {
  const r = engine.loadRows(await fetchBytes('horoscope.csv'));
  if (r.error) throw new Error(`horoscope.csv, ${r.error}`);
});
export const loadPlaces = () => once(loads, 'places', async () => engine.loadPlaces(await fetchBytes('atlas.ini')));
export const loadZone = (name) => once(loads, `zone ${name}`, async () => {
  const r = engine.loadZones(await fetchBytes(`zones/${name}`));
  if (!r.zones?.includes(name)) throw new Error(`zones/${name}: no such zone`);
});
const loadPart = (key) => once(loads, `part ${key}`, async () => {
  try {
    engine.addPart(key, await fetchBytes(partFile(key)));
  } catch (error) {
    if (!error.missing) throw error;
    engine.addPart(key, null);  // the atlas has no place of these letters
  }
});

// Asks the engine, fetches the parts of the atlas it needed and did not have, and asks
// again until it has them all; offline, the answer without them (complete false, and
// why: error).
export async function withParts(ask) {
  for (;;) {
    const answer = ask();
    const wanted = engine.wantedParts();
    if (wanted.length === 0) return { answer, complete: true };
    try {
      await working(Promise.all(wanted.map(loadPart)));
    } catch (error) {
      return { answer, complete: false, error };
    }
  }
}

// Something is happening: after 300 ms of waiting, the button and a line say so.
let waiting = 0;
let waitingShown = null;
export async function working(promise) {
  if (waiting++ === 0) {
    waitingShown = setTimeout(() => {
      $('compute').setAttribute('aria-busy', 'true');
      $('progress').hidden = false;
    }, 300);
  }
  try {
    return await promise;
  } finally {
    if (--waiting === 0) {
      clearTimeout(waitingShown);
      $('compute').removeAttribute('aria-busy');
      $('progress').hidden = true;
    }
  }
}

// A zone that did not come: the site has no such zone, what came was damaged, or the
// network failed.
export const zoneNotLoaded = (name, error) =>
  engine.text({ name: error?.missing ? 'unknownZone' : 'zoneNotLoaded', zone: name, damaged: !!error?.damaged });
export const notLoaded = (name, error) => engine.text({ name, damaged: !!error?.damaged });
