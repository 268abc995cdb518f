// The page's service worker: keeps one version of the game's files, so the page starts without
// a network after its first visit. Each build stamps its version and file list in here (see
// stamp_page.py), so a new build is a new worker: it fetches all of its files into a cache of
// its own, and only once that is whole does it take over and drop every other cache. A page
// never gets files of two versions. The service's API (/v1/) and any file not in the list
// always go to the network.
'use strict';
const kVersion = '@VERSION@';
const kCache = 'salvo-' + kVersion;
const kFiles = @FILES@;

// The first visit's page has put what it downloaded into this version's cache already; the
// rest comes from the network. The worker takes over only when every file is in (addAll stores
// nothing unless all came): a failed update leaves the running version whole.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then(async (cache) => {
    const missing = [];
    for (const file of kFiles) if (!(await cache.match(file))) missing.push(new Request(file, { cache: 'reload' }));
    await cache.addAll(missing);
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('salvo-') && k !== kCache).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting version to take over when it starts, before it has loaded any file
// of its own version (it then reloads).
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

function isApi(url) {
  const scope = new URL(self.registration.scope);
  return url.pathname.startsWith('/v1/') || url.pathname.startsWith(scope.pathname + 'v1/');
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || isApi(url)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
