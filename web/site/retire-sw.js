'use strict';
// Takes the site away from its players. Served as sw.js in place of all the
// site's files, it replaces their worker at their next visit, deletes what
// the worker kept, unregisters itself, and loads their open pages again from
// the server, which no longer has the game: so no page of the old version
// goes on running, to register its worker anew.
self.addEventListener('install', (event) => event.waitUntil(self.skipWaiting()));

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('fiveinarow-')).map((key) => caches.delete(key))))
    .then(() => self.clients.claim())
    .then(() => self.registration.unregister())
    .then(() => self.clients.matchAll({type: 'window'}))
    .then((pages) => Promise.all(pages.map((page) => page.navigate(page.url).catch(() => null)))));
});
