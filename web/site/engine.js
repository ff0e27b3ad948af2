// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation of the page: the project's C++ core compiled to WebAssembly. This
// file only passes numbers in and reads the answers out of the module's memory; the
// same code serves the page and the node programs that compare it with the desktop.

// What the module answers besides 0: the first field it could not compute.
export const Status = Object.freeze({
  ok: 0,
  badDate: 1,
  badTime: 2,
  badZone: 3,
  badLatitude: 4,
  badLongitude: 5,
  noNewMoon: 6,
});

const MONTH_FIELDS = 7;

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

export class Engine {
  #exports;

  constructor(instance) {
    this.#exports = instance.exports;
    this.#exports._initialize?.();
  }

  #ints(pointer, count) {
    return new Int32Array(this.#exports.memory.buffer, pointer, count);
  }

  // Whether the calculation takes a date (a real Gregorian date in its years).
  validDate({ year, month, day }) {
    return this.#exports.lunovid_valid_date(year, month, day) === 1;
  }

  // birth: { year, month, day, hour, minute, zoneHours, latitude, longitude }, all on
  // the birth place's clock. Answers { status } and, when status is ok, lunarDay,
  // precedingNewMoon { year, month, day, hour, minute } and, with checkListing, the
  // check listing's lines.
  lunarDay(birth, { checkListing = false } = {}) {
    const e = this.#exports;
    const status = e.lunovid_lunar_day(birth.year, birth.month, birth.day, birth.hour, birth.minute,
      birth.zoneHours, birth.latitude, birth.longitude, checkListing ? 1 : 0);
    if (status !== Status.ok) return { status };
    const [lunarDay, year, month, day, hour, minute] = this.#ints(e.lunovid_birth_answer(), 6);
    const answer = { status, lunarDay, precedingNewMoon: { year, month, day, hour, minute } };
    if (checkListing) answer.listing = this.#text().replace(/\n$/, '').split('\n');
    return answer;
  }

  // The lunar days that begin in a month at a place with a fixed difference to
  // Greenwich: { status, days: [{ number, year, month, day, hour, minute, newMoon }] }.
  month({ year, month, zoneHours, latitude, longitude }) {
    const e = this.#exports;
    const status = e.lunovid_month(year, month, zoneHours, latitude, longitude);
    if (status !== Status.ok) return { status, days: [] };
    const count = e.lunovid_month_count();
    const fields = this.#ints(e.lunovid_month_answer(), count * MONTH_FIELDS);
    const days = [];
    for (let i = 0; i < count; ++i) {
      const [number, y, m, d, hour, minute, newMoon] = fields.subarray(i * MONTH_FIELDS, (i + 1) * MONTH_FIELDS);
      days.push({ number, year: y, month: m, day: d, hour, minute, newMoon: newMoon === 1 });
    }
    return { status, days };
  }

  #text() {
    const e = this.#exports;
    const bytes = new Uint8Array(e.memory.buffer, e.lunovid_text(), e.lunovid_text_size());
    return new TextDecoder().decode(bytes);
  }
}

// The module's bytes from the hexadecimal text the page carries them in.
export function bytesFromHex(text) {
  const digit = (c) => (c <= 57 ? c - 48 : (c | 32) - 87);
  const bytes = new Uint8Array(text.length >> 1);
  for (let i = 0; i < bytes.length; ++i) {
    bytes[i] = (digit(text.charCodeAt(2 * i)) << 4) | digit(text.charCodeAt(2 * i + 1));
  }
  return bytes;
}

// bytes: lunovid.wasm.
export async function loadEngine(bytes) {
  const module = await WebAssembly.compile(bytes);
  const instance = await WebAssembly.instantiate(module, wasiStubs(module));
  return new Engine(instance);
}
