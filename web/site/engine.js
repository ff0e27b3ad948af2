// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation of the page: the project's C++ domain compiled to WebAssembly. This
// file only hands texts and files in and reads the answers out of the module's memory;
// the same code serves the page and the node programs that compare it with the desktop.

// The module is a WASI reactor that never reads files, the clock or the environment:
// every import it names is answered "not supported" (WASI's ENOSYS), so that a stray
// call fails in the open instead of reaching anything.
function wasiStubs(module) {
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind !== 'function') throw new Error(`lunovid.wasm needs ${from}.${name} (${kind})`);
    imports[from] ??= {};
    imports[from][name] = name === 'proc_exit'
      ? (code) => { throw new Error(`lunovid.wasm stopped (${code})`); }
      : () => 52;
  }
  return imports;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Engine {
  #exports;

  constructor(instance) {
    this.#exports = instance.exports;
    this.#exports._initialize?.();
  }

  // Hands bytes (or a text) to the module and calls one of its functions; its answer
  // as text.
  #call(name, input, ...args) {
    const e = this.#exports;
    const bytes = typeof input === 'string' ? encoder.encode(input) : input;
    const at = e.lunovid_input(bytes.length);
    new Uint8Array(e.memory.buffer, at, bytes.length).set(bytes);
    e[name](...args);
    return decoder.decode(new Uint8Array(e.memory.buffer, e.lunovid_output(), e.lunovid_output_size()));
  }

  // A request as JSON; the answer parsed. A request the module cannot read is a fault
  // of the page: thrown, never shown as an answer.
  #json(name, request) {
    return Engine.#checked(JSON.parse(this.#call(name, JSON.stringify(request))));
  }

  static #checked(answer) {
    if (answer?.fault) throw new Error(`lunovid.wasm: ${answer.fault}`);
    return answer;
  }

  // The text answers (JSON of the command line, iCalendar): as the module wrote them.
  #text(name, request) {
    const text = this.#call(name, JSON.stringify(request));
    if (text.startsWith('{"fault"')) Engine.#checked(JSON.parse(text));
    return text;
  }

  // The data files, as the build wrote them (bytes): the place list atlas.ini, the
  // horoscope table's horoscope.csv, a zone table, a part of the world atlas.
  loadPlaces(bytes) { return JSON.parse(this.#call('lunovid_load_places', bytes)); }
  loadRows(bytes) { return JSON.parse(this.#call('lunovid_load_rows', bytes)); }
  loadZones(bytes) { return JSON.parse(this.#call('lunovid_load_zones', bytes)); }
  // A part of the atlas, or (bytes null) word that the site has no such part.
  addPart(key, bytes) {
    const k = encoder.encode(key);
    const both = new Uint8Array(k.length + (bytes?.length ?? 0));
    both.set(k);
    if (bytes) both.set(bytes, k.length);
    this.#call('lunovid_add_part', both, k.length, bytes ? 0 : 1);
  }
  // The keys of the atlas's parts the calls since the last time needed and did not have:
  // fetched and added, the same call answers with them.
  wantedParts() { return JSON.parse(this.#call('lunovid_wanted_parts', '')); }

  // { places: [{ name, label, lat, lon, zone, own }] }, best first.
  search(text) { return this.#json('lunovid_search', { text }); }
  // What a name typed and not picked means: { kind: 'one' | 'several' | 'none', places,
  // nearest, message }.
  meaning(text) { return this.#json('lunovid_meaning', { text }); }

  // { zone, date, time } → { known, read, zone: { name, offset, offsetMinutes,
  // summerTime, uncertain, kind }, text }: text says it beside the offset.
  zoneOfPlace(request) { return this.#json('lunovid_zone_of_place', request); }

  // A text of what only the page sees: { name: 'zoneTyped' | 'placeWithoutZone' |
  // 'placeListNotLoaded' | 'placePartNotLoaded' | 'unknownZone' | 'zoneNotLoaded', zone }.
  text(request) { return this.#json('lunovid_text', request).text; }

  // A birth's texts ({ date, time, zone, lat, lon, lunarDay, place, zoneName,
  // decimalComma, asWindow, checkListing }, and the place as shown: shownLabel, shownLat,
  // shownLon) → { answer, heading, lunarDay, lines, warning, withoutTable, notFound,
  // listing, hasLunation } or { error: { field, problem, typed, ..., message } }.
  birth(request) { return this.#json('lunovid_birth', request); }
  // The same texts → the numbers and texts of the lunation's picture (null for a typed
  // lunar day).
  lunation(request) { return this.#json('lunovid_lunation', request); }
  // The same texts → the command line's --json answer, or the error, as text.
  answer(request) { return this.#text('lunovid_answer', request); }

  // A place ({ place } or { lat, lon } with { zone } or { zoneName }) and { span }:
  calendar(request) { return this.#text('lunovid_calendar', request); }  // --calendar --json
  month(request) { return this.#json('lunovid_month', request); }        // the month's grid and texts
  // With { now } (seconds since 1970): the iCalendar text, or { error }.
  ics(request) {
    const text = this.#text('lunovid_ics', request);
    return text.startsWith('{') ? JSON.parse(text) : text;
  }
  // { text, today }: the lunar day now in words, and as --today --json.
  today(request) { return this.#json('lunovid_today', request); }
}

// The module's bytes from the text the page carries them in: gzip, in base64 (the page
// travels gzipped too, but gzip packs the module better before base64 than after).
export async function bytesFromPage(text) {
  const packed = Uint8Array.from(atob(text.trim()), (c) => c.charCodeAt(0));
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// bytes: lunovid.wasm.
export async function loadEngine(bytes) {
  const module = await WebAssembly.compile(bytes);
  const instance = await WebAssembly.instantiate(module, wasiStubs(module));
  return new Engine(instance);
}

// The file name of the world atlas's part for a key: the hexadecimal of its UTF-8 bytes.
export function partFile(key) {
  return `atlas/${[...encoder.encode(key)].map((b) => b.toString(16).padStart(2, '0')).join('')}.bin`;
}
