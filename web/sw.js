// Keeps one build of the game for starts without the network. The web build
// writes the build id and every file's hash in (web/app_files.py), so each
// build has a worker of its own and its own cache, "tidy-rooms-" + the id.
//
// A new build is fetched whole, each file checked against its hash, before the
// worker counts as installed; a file missing, cut short or of another build
// fails the install, its cache is dropped and the old build goes on starting.
// The new worker takes over once no page of the old one is open (the next
// start), and only then removes the old caches. A worker answers only from its
// own cache, so a page never gets files of two builds.
"use strict";

const BUILD = "{{BUILD}}";
const FILES = {{FILES}};
const CACHE = "tidy-rooms-" + BUILD;
const PREFIX = "tidy-rooms-";

const hex = (buf) => Array.from(new Uint8Array(buf), (b) => b.toString(16).padStart(2, "0")).join("");

async function fetchChecked(name) {
  const res = await fetch(new Request(name, { cache: "no-store" }));
  if (!res.ok) throw new Error(`${name}: ${res.status}`);
  const body = await res.arrayBuffer();
  const got = hex(await crypto.subtle.digest("SHA-256", body));
  if (got !== FILES[name]) throw new Error(`${name} is not this build's (cut short, or of another build)`);
  return new Response(body, { headers: { "Content-Type": res.headers.get("Content-Type") || "" } });
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      try {
        const names = Object.keys(FILES);
        const responses = await Promise.all(names.map(fetchChecked));
        const cache = await caches.open(CACHE);
        await Promise.all(names.map((name, i) => cache.put(name, responses[i])));
      } catch (e) {
        await caches.delete(CACHE);
        console.warn(`offline: build ${BUILD} not kept: ${e.message}`);
        throw e;
      }
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET") return;
  const url = new URL(req.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  // Any page of the game is the one page; its query is the game's command line.
  if (req.mode === "navigate" || name === "") name = "index.html";
  if (!(name in FILES)) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const hit = await cache.match(name);
      return hit || fetch(req);
    })(),
  );
});
