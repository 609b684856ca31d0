// The game in the page: its first frame, a tap, its pictures beside the native
// game's, the window changing shape, loading. Room 1 played (offline) and its
// progress kept are in app.mjs.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { flatShare, imageDifference, launch, openPage, waitFirstFrame } from "../browser.mjs";
import { H, PLAY_BUTTON, W, describe, fail, nativeShot, noConsoleErrors, savedSettings, shots, until, waitFrames, within } from "../testkit.mjs";

// RGB differences (0-255, both pictures scaled to 160x90) allowed between the
// browser's and the native picture, over the whole and over its worst 10x10
// block: GL against the software rasteriser, and animations (the splash's bar,
// room 8's clock) a little apart. On a loaded machine the page's first frame can
// catch the splash's bar later than the native picture's 0.1 s (4.1 was seen).
const SPLASH_LIKE = { mean: 6, worst: 60 };
const ROOM_LIKE = { mean: 1.5, worst: 20 };

export const checks = [];
const check = (name, run) => checks.push({ name, run });


check("the first frame shows the splash", async (t) => {
  const p = await openPage(t.browser, t.url);
  const first = await waitFirstFrame(p.page, { frames: 6 });
  // The page was never hidden: making the renderer must not tell the game it was away.
  // (Before the screenshot, which may itself hide and show the page.)
  const away = p.lines.find((l) => /^application (paused|resumed)$/.test(l.text));
  const png = await p.page.screenshot({ type: "png" });
  writeFileSync(join(shots, "web-splash.png"), png);
  const flat = await flatShare(p.page, png);
  if (flat > 0.6) fail(`the page is ${(flat * 100).toFixed(0)} % one colour: nothing drawn`);
  const diff = await imageDifference(p.page, png, nativeShot("splash", ["--at", "0.1"]));
  await p.page.close();
  if (!within(diff, SPLASH_LIKE)) fail(`not the splash: ${describe(diff)} from the native one (allowed ${SPLASH_LIKE.mean}, ${SPLASH_LIKE.worst})`);
  if (away) fail(`a visible page's start said "${away.text}"`);
  noConsoleErrors(p);
  return `first draw ${first.toFixed(0)} ms after navigation; ${describe(diff)} from the native splash`;
});

// The first frame's rasters, as the page keeps them in IndexedDB (app/WebPictures.js,
// a Blob a file): name -> a sum of its bytes, or null. `damage` flips a byte in
// the middle of each first.
const keptPictures = (page, damage = false) =>
  page.evaluate(async (damage) => {
    const db = await new Promise((ok) => {
      const open = indexedDB.open("tidy-rooms-pictures", 1);
      open.onupgradeneeded = () => open.result.createObjectStore("first-frame");
      open.onerror = () => ok(null);
      open.onsuccess = () => ok(open.result);
    });
    if (!db) return null;
    const ask = (mode, fn) =>
      new Promise((ok) => {
        const tx = db.transaction("first-frame", mode);
        const req = fn(tx.objectStore("first-frame"));
        tx.oncomplete = () => ok(req.result);
        tx.onerror = tx.onabort = () => ok(undefined);
      });
    const files = (await ask("readonly", (store) => store.get("files"))) || null;
    const bytes = {};
    for (const [name, f] of Object.entries(files || {}))
      bytes[name] = new Uint8Array(f instanceof Blob ? await f.arrayBuffer() : f);
    if (files && damage) {
      const out = {};
      for (const [name, data] of Object.entries(bytes)) {
        const copy = data.slice();
        copy[copy.length >> 1] ^= 0x5a;
        out[name] = new Blob([copy]);
      }
      await ask("readwrite", (store) => store.put(out, "files"));
    }
    db.close();
    return files && Object.fromEntries(Object.entries(bytes).map(([n, d]) => [n, d.reduce((a, b) => (a * 31 + b) >>> 0, 7)]));
  }, damage);

// A start in the same browser draws its first frame from the rasters the last one
// kept: the same splash; a kept raster damaged since is drawn again, and kept whole.
check("a second start draws the splash from the rasters the first kept; a damaged one is made again", async (t) => {
  const { browser, close } = await launch({ width: W, height: H });
  const native = nativeShot("splash", ["--at", "0.1"]);
  const seen = [];
  try {
    let whole = null;
    for (const visit of ["first", "second", "damaged"]) {
      const p = await openPage(browser, t.url);
      await waitFirstFrame(p.page, { frames: 6 });
      const png = await p.page.screenshot({ type: "png" });
      writeFileSync(join(shots, `web-splash-${visit}.png`), png);
      const diff = await imageDifference(p.page, png, native);
      if (!within(diff, SPLASH_LIKE)) fail(`${visit} start: not the splash: ${describe(diff)} from the native one`);
      const said = p.lines.find((l) => /^pictures: /.test(l.text))?.text;
      if (visit === "first" ? said : !/^pictures: [1-9]\d* of the first frame kept/.test(said || ""))
        fail(`${visit} start: the page said ${said ? `"${said}"` : "nothing of kept pictures"}`);
      // Kept once the frame is drawn, without waiting for the page to go; the
      // same rasters at every start.
      const settled = (k) => k && Object.keys(k).length && (!whole || JSON.stringify(k) === JSON.stringify(whole));
      const kept = await until(() => keptPictures(p.page), settled);
      if (!kept || !Object.keys(kept).length) fail(`${visit} start: no rasters kept`);
      if (!settled(kept)) fail(`${visit} start: the kept rasters are ${JSON.stringify(kept)}, were ${JSON.stringify(whole)}`);
      whole = kept;
      if (visit === "second") await keptPictures(p.page, true);
      noConsoleErrors(p);
      await p.page.close();
      seen.push(`${visit}: ${describe(diff)}`);
    }
    return `${Object.keys(whole).length} rasters kept; ${seen.join("; ")}`;
  } finally {
    await close();
  }
});

// The browser's database may answer before the module is ready: on a tablet
// slow to compile, or here with the module held back. What it read (the saves, the
// kept rasters) goes in once the module's memory is there, and the start takes it.
check("a module ready after the browser's database: the start still takes the saves and the kept rasters", async (t) => {
  const { browser, close } = await launch({ width: W, height: H });
  try {
    const first = await openPage(browser, t.url);
    await first.waitLine(/^appStartedNumber/, 60000);
    const starts = (page, n) => until(async () => (await savedSettings(page))?.ints?.appStartedNumber ?? 0, (got) => got === n, { ms: 10000 });
    const once = await starts(first.page, 1);
    if (once !== 1) fail(`the first start left ${once} starts saved`);
    const kept = await until(() => keptPictures(first.page), (k) => k && Object.keys(k).length);
    if (!kept || !Object.keys(kept).length) fail("the first start kept no rasters");
    noConsoleErrors(first);
    await first.page.close();

    const HELD_MS = 1500;
    const held = (ms) => {
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = (...args) => new Promise((ok) => setTimeout(ok, ms)).then(() => instantiate.apply(WebAssembly, args));
    };
    const second = await openPage(browser, t.url, { init: `(${held})(${HELD_MS})` });
    const drawn = await waitFirstFrame(second.page, { frames: 6 });
    const said = second.lines.find((l) => /^pictures: /.test(l.text))?.text;
    await second.waitLine(/^appStartedNumber/, 60000);
    const twice = await starts(second.page, 2);
    noConsoleErrors(second);
    await second.page.close();
    if (drawn < HELD_MS) fail(`the first frame came ${drawn.toFixed(0)} ms after navigation: the module was not held back`);
    if (!/^pictures: [1-9]\d* of the first frame kept/.test(said || "")) fail(`the page said ${said ? `"${said}"` : "nothing of kept pictures"}`);
    if (twice !== 2) fail(`the second start left ${twice} starts saved: it did not read the first one's`);
    return `module held back ${HELD_MS} ms: first draw at ${drawn.toFixed(0)} ms; "${said}"; ${twice} starts saved`;
  } finally {
    await close();
  }
});

check("a tap reaches Home's play button and opens the map; sound starts with it", async (t) => {
  const p = await openPage(t.browser, t.url);
  await p.waitLine(/^appStartedNumber/, 60000); // Home is up
  await waitFrames(p.page, 90); // its buttons settle in
  // Before any gesture the browser keeps audio suspended: that may be noted, never an error.
  const before = p.lines.filter((l) => /AudioContext|audio/i.test(l.text) && l.kind === "error");
  if (before.length) fail(`audio errors before any touch: ${before.map((l) => l.text).join(" | ")}`);
  const warned = p.lines.some((l) => /AudioContext/.test(l.text) && l.kind === "warn");
  const cdp = await p.page.createCDPSession();
  let map = null;
  for (let tries = 0; tries < 3 && !map; tries++) {
    const point = { x: PLAY_BUTTON.x, y: PLAY_BUTTON.y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
    await waitFrames(p.page, 4);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    map = await p.waitLine(/^last level is/, 5000).catch(() => null);
  }
  if (!map) fail("no Map scene after three taps on the play button");
  const audio = await p.page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? "none");
  const png = await p.page.screenshot({ type: "png" });
  writeFileSync(join(shots, "web-map.png"), png);
  await p.page.close();
  if (audio !== "running") fail(`the map opened, but the audio context is ${audio} after the touch`);
  noConsoleErrors(p);
  return `"${map}"; audio ${audio}${warned ? " (the browser noted audio held until a gesture)" : ""}`;
});

check("room 8 looks as it does natively", async (t) => {
  const p = await openPage(t.browser, t.url + "?room=8");
  await waitFirstFrame(p.page, { frames: 1 });
  await waitFrames(p.page, 120);
  const png = await p.page.screenshot({ type: "png" });
  writeFileSync(join(shots, "web-room8.png"), png);
  const diff = await imageDifference(p.page, png, nativeShot("room8", ["--room", "8", "--at", "2"]));
  await p.page.close();
  const text = `${describe(diff)} from the native room 8 (allowed ${ROOM_LIKE.mean}, ${ROOM_LIKE.worst})`;
  if (!within(diff, ROOM_LIKE)) fail(text);
  return text;
});

check("the canvas follows the window as it changes shape", async (t) => {
  const p = await openPage(t.browser, t.url + "?room=8");
  await waitFirstFrame(p.page, { frames: 10 });
  const sizes = [];
  for (const [w, h] of [
    [1024, 768],
    [1400, 600],
  ]) {
    await p.page.setViewport({ width: w, height: h, deviceScaleFactor: 1 });
    await waitFrames(p.page, 20);
    const c = await p.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    const png = await p.page.screenshot({ type: "png" });
    writeFileSync(join(shots, `web-room8-${w}x${h}.png`), png);
    if (c[0] !== w || c[1] !== h) fail(`a ${w}x${h} window has a ${c[0]}x${c[1]} canvas`);
    if ((await flatShare(p.page, png)) > 0.6) fail(`nothing drawn at ${w}x${h}`);
    sizes.push(`${w}x${h}`);
  }
  await p.page.close();
  noConsoleErrors(p);
  return sizes.join(", ");
});

// A quick start shows no bar (it would only hold up the first frame); a slow one does.
check("the loading bar shows and fills while the data comes in slowly", async (t) => {
  const page = await t.browser.newPage();
  // The data from the server, not from the copy kept for offline play.
  await page.setBypassServiceWorker(true);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false,
    latency: 20,
    downloadThroughput: 1_000_000,
    uploadThroughput: 1_000_000,
  });
  await page.goto(t.url + "?frames=1", { waitUntil: "domcontentloaded" });
  const seen = [];
  let shown = false;
  for (let i = 0; i < 100; i++) {
    const [width, done, visible] = await page.evaluate(() => [
      parseFloat(document.getElementById("fill").style.width) || 0,
      document.getElementById("loading").classList.contains("done"),
      getComputedStyle(document.getElementById("loading")).display !== "none",
    ]);
    if (done) break;
    shown ||= visible;
    if (seen[seen.length - 1] !== width) seen.push(width);
    await new Promise((r) => setTimeout(r, 150));
  }
  await page.close();
  if (!shown) fail(`a slow start showed no loading bar (it went ${seen.join("% ")}%)`);
  const between = seen.filter((w) => w > 6 && w < 100);
  if (between.length < 2) fail(`the bar went ${seen.join("% ")}%: no filling seen`);
  if (between.some((w, i) => i > 0 && w < between[i - 1])) fail(`the bar went back: ${seen.join("% ")}%`);
  return `${seen.join("% ")}%`;
});

check("a phone held upright is asked to turn; a wide screen is not", async (t) => {
  const p = await openPage(t.browser, t.url + "?frames=1");
  const shown = () => p.page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  if (await shown()) fail("the turn picture shows on a wide screen");
  await p.page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  if (!(await shown())) fail("no turn picture on an upright phone");
  writeFileSync(join(shots, "web-turn.png"), await p.page.screenshot({ type: "png" }));
  await p.page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  if (await shown()) fail("the turn picture stays on a phone turned wide");
  await p.page.close();
});
