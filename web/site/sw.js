// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the site for visits without a network: the page and the data it fetched (place
// list, horoscope table, zones, the world atlas's parts). The build writes the versions
// from the files' contents: a new page fills a cache of its own and removes the old; the
// data keeps its copies until the data itself changes.
const VERSION = '@LUNOVID_VERSION@';
const DATA_VERSION = '@LUNOVID_DATA_VERSION@';
const PAGE = `lunovid-page-${VERSION}`;
const DATA = `lunovid-data-${DATA_VERSION}`;
// The page (kept once: index.html is the same file) and what it fetches once ready.
const PAGE_FILE = './';
const FIRST_DATA = ['horoscope.csv', 'atlas.ini'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    await (await caches.open(PAGE)).add(PAGE_FILE);
    const data = await caches.open(DATA);
    for (const file of FIRST_DATA) {
      if (!(await data.match(file))) await data.add(file);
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

// The site's own files from the cache; a data file fetched for the first time is kept.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const file = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  event.respondWith((async () => {
    const cached = await caches.match(file === 'index.html' ? PAGE_FILE : request, { ignoreSearch: true });
    if (cached) return cached;
    const response = await fetch(request);
    if (response.ok && (FIRST_DATA.includes(file) || file.startsWith('zones/') || file.startsWith('atlas/'))) {
      await (await caches.open(DATA)).put(request, response.clone());
    }
    return response;
  })());
});
