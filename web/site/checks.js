// SPDX-License-Identifier: GPL-3.0-or-later
// What the site's files hold, written by the build: each file's length and the start of
// its SHA-256. A download is kept and read only when it matches: a network that cuts a
// file short, or hands over another page in its place, gets it fetched again instead of
// kept for ever.

// The files the page fetches before any other: checks.txt lists the rest (the zones
// and the world atlas's parts).
export const FIRST_CHECKS = '@LUNOVID_FIRST_CHECKS@';

// The start of the SHA-256 of the bytes, in hexadecimal, as long as the checks write it.
export async function digestOf(bytes) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return [...hash.subarray(0, 6)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// checks.txt: "path length digest" a line.
export function readChecks(text) {
  const checks = new Map();
  for (const line of text.split('\n')) {
    const [file, length, digest] = line.split(' ');
    if (digest) checks.set(file, { length: Number(length), digest });
  }
  return checks;
}

// Whether the bytes are the file the site holds under that check.
export async function matchesCheck(check, bytes) {
  return bytes.length === check.length && (await digestOf(bytes)) === check.digest;
}
