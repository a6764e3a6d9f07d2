// SPDX-License-Identifier: MIT
// The service worker: keeps the page and its modules from the first visit, and the engine's worker
// and WebAssembly once the page has started them (with its first photo), so that a later visit works
// with no network. The site's build fills in the lists of files and its version.

const kVersion = /* VERSION */ 'unbuilt';
const kFiles = /* FILES */ []; // what the page loads before its first photo
const kEngine = /* ENGINE */ []; // what it loads with its first photo
const kCache = `jpeg-to-pdf-${kVersion}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(kCache)
      .then((cache) => cache.addAll(kFiles))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('jpeg-to-pdf-') && name !== kCache).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The page has started the engine: whatever of it this worker did not see fetched (the page was not
// yet in its care) is fetched for the cache now, once.
self.addEventListener('message', (event) => {
  if (event.data !== 'keep-engine') return;
  event.waitUntil(
    caches.open(kCache).then(async (cache) => {
      for (const name of kEngine) {
        if (!(await cache.match(name))) await cache.add(name);
      }
      event.source?.postMessage('engine-kept');
    }),
  );
});

// The page's own files from the cache first, and kept when fetched; nothing else is ever asked for.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(kCache).then(async (cache) => {
      const kept = await cache.match(request, { ignoreSearch: true });
      if (kept) return kept;
      const response = await fetch(request);
      if (response.ok) cache.put(request, response.clone());
      return response;
    }),
  );
});
