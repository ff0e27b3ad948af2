// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the site for visits without a network: the page (with its manifest) and the
// data it fetched (place list, horoscope table, zones, the world atlas's parts, the
// pictures opened, the icons). The build writes the versions from the files' contents:
// a new page fills a cache of its own and removes the old; the data keeps its copies
// until the data itself changes. Nothing is kept that does not match the build's checks
// (checks.js, put before this file by the build).
const VERSION = '@LUNOVID_VERSION@';
const DATA_VERSION = '@LUNOVID_DATA_VERSION@';
// The page's own files and their checks, written by the build.
const PAGE_CHECKS = '@LUNOVID_PAGE_CHECKS@';
// The icons, kept when the browser fetches them to install the page.
const ICON_CHECKS = '@LUNOVID_ICON_CHECKS@';
const PAGE = `lunovid-page-${VERSION}`;
// "checked": copies kept before the checks were made are left behind.
const DATA = `lunovid-data-checked-${DATA_VERSION}`;
// The page is kept once, under its folder: index.html and the folder are the same file.
const PAGE_FILE = './';
const pageFile = (file) => (file === 'index.html' ? '' : file);

// A file of the site, fetched and checked; null when what came does not match. `again`:
// past the browser's own cache, which may hold the bad copy.
async function fetchChecked(file, check, again) {
  const response = await fetch(file || PAGE_FILE, { cache: again ? 'reload' : 'no-cache' });
  if (!response.ok) return null;
  const bytes = new Uint8Array(await response.clone().arrayBuffer());
  return (await matchesCheck(check, bytes)) ? response : null;
}

// A file fetched and checked, tried twice: a bad copy is dropped and fetched again.
async function keep(cache, file, check) {
  for (let tries = 0; tries < 2; ++tries) {
    const response = await fetchChecked(file, check, tries > 0);
    if (response) return cache.put(file || PAGE_FILE, response);
  }
  throw new Error(`${file || 'index.html'} does not match the site's check`);
}

let dataChecks = null;
// The checks of the zones and the atlas's parts: checks.txt, itself checked.
function laterChecks() {
  dataChecks ??= (async () => {
    const data = await caches.open(DATA);
    let response = await data.match('checks.txt');
    if (!response) {
      await keep(data, 'checks.txt', FIRST_CHECKS['checks.txt']);
      response = await data.match('checks.txt');
    }
    return readChecks(await response.text());
  })().catch((error) => {
    dataChecks = null;
    throw error;
  });
  return dataChecks;
}

async function checkOf(file) {
  if (FIRST_CHECKS[file]) return FIRST_CHECKS[file];
  if (ICON_CHECKS[file]) return ICON_CHECKS[file];
  if (/^(zones|atlas|pictures)\//.test(file)) return (await laterChecks()).get(file) ?? null;
  return null;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const page = await caches.open(PAGE);
    try {
      for (const [file, check] of Object.entries(PAGE_CHECKS)) await keep(page, pageFile(file), check);
    } catch (error) {
      // A site copied in part (a new sw.js before its page): the copy kept stays in use.
      await caches.delete(PAGE);
      throw error;
    }
    // The table and the place list; checks.txt only once a zone or a part is fetched.
    const data = await caches.open(DATA);
    for (const file of Object.keys(FIRST_CHECKS).filter((f) => f !== 'checks.txt')) {
      if (!(await data.match(file))) await keep(data, file, FIRST_CHECKS[file]);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('lunovid-') && name !== PAGE && name !== DATA) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The site's own files from the cache; a data file fetched for the first time is kept
// when it matches its check (the page, which checks what it reads as well, drops a
// copy that does not and asks again).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const file = pageFile(url.pathname.slice(new URL(self.registration.scope).pathname.length));
  event.respondWith((async () => {
    const cached = await caches.match(file === '' ? PAGE_FILE : request, { ignoreSearch: true });
    if (cached) return cached;
    const response = await fetch(request);
    if (!response.ok) return response;
    const check = await checkOf(file).catch(() => null);
    if (check && !PAGE_CHECKS[file] && file !== '') {
      const bytes = new Uint8Array(await response.clone().arrayBuffer());
      if (await matchesCheck(check, bytes)) await (await caches.open(DATA)).put(request, response.clone());
    }
    return response;
  })());
});
