'use strict';
// Takes the site away from its players. Served as sw.js in place of all the
// site's files, it replaces their worker at their next visit, deletes what
// the worker kept and unregisters itself, so the visit after that asks the
// server, which no longer has the game.
self.addEventListener('install', (event) => event.waitUntil(self.skipWaiting()));

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('fiveinarow-')).map((key) => caches.delete(key))))
    .then(() => self.registration.unregister()));
});
