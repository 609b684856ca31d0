// The page as an app on a tablet: it installs, starts and plays without the
// network after one visit, takes an update only whole and from the next start,
// and keeps a won room through a browser killed right after it.
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { flatShare, launch, openPage } from "../browser.mjs";
import { serve } from "../serve.mjs";
import { fail, noConsoleErrors, root, shots, until, web } from "../testkit.mjs";

export const checks = [];
const check = (name, run) => checks.push({ name, run });

const BUILD_LINE = /^page: build (\w+), (from the network|started from the copy kept for offline play)/;

// Until the page's worker is active and has its build's cache; the worker of the
// build the page came from.
const offlineReady = (page) =>
  page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    for (let i = 0; i < 200 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
    return { active: reg.active.scriptURL, caches: await caches.keys() };
  });
const cacheNames = (page) => page.evaluate(() => caches.keys());

// A browser of its own for a check, closed whatever happens.
async function withBrowser(fn, options = {}) {
  const b = await launch(options);
  try {
    return await fn(b);
  } finally {
    await b.close();
  }
}

check("installable: no installability errors, the manifest and icons the build made, iOS home-screen tags", async (t) => {
  const p = await openPage(t.browser, t.url + "?frames=1");
  const cdp = await p.page.createCDPSession();
  await offlineReady(p.page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  const { url, errors, data } = await cdp.send("Page.getAppManifest");
  const head = await p.page.evaluate(() => ({
    apple: document.querySelector('link[rel="apple-touch-icon"]')?.href,
    capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content,
    bar: document.querySelector('meta[name="apple-mobile-web-app-status-bar-style"]')?.content,
    title: document.querySelector('meta[name="apple-mobile-web-app-title"]')?.content,
    theme: document.querySelector('meta[name="theme-color"]')?.content,
  }));
  if (installabilityErrors.length) fail(`installability errors: ${JSON.stringify(installabilityErrors)}`);
  if (errors.length) fail(`manifest ${url} errors: ${JSON.stringify(errors)}`);
  const m = JSON.parse(data);
  const want = { display: "fullscreen", orientation: "landscape", start_url: "./", scope: "./" };
  for (const [k, v] of Object.entries(want)) if (m[k] !== v) fail(`the manifest's ${k} is ${m[k]}, not ${v}`);
  if (!m.display_override?.includes("standalone")) fail("no standalone fallback in display_override");
  if (!/^#[0-9a-f]{6}$/.test(m.background_color) || !/^#[0-9a-f]{6}$/.test(m.theme_color)) fail("colours missing");
  if (head.capable !== "yes" || !head.bar || !head.title || head.theme !== m.theme_color)
    fail(`iOS tags: ${JSON.stringify(head)}`);

  // Each icon as big as it says, and a picture, not a flat square.
  const icons = [...m.icons.map((i) => ({ ...i, src: new URL(i.src, url).href })), { src: head.apple, sizes: "180x180", purpose: "apple" }];
  const purposes = new Set(m.icons.map((i) => i.purpose));
  if (!m.icons.some((i) => i.sizes === "192x192") || !m.icons.some((i) => i.sizes === "512x512") || !purposes.has("maskable"))
    fail(`icons: ${JSON.stringify(m.icons)}`);
  const seen = [];
  for (const icon of icons) {
    const got = await p.page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    }, icon.src);
    if (`${got[0]}x${got[1]}` !== icon.sizes) fail(`${icon.src} is ${got[0]}x${got[1]}, not ${icon.sizes}`);
    const png = readFileSync(join(web, new URL(icon.src).pathname.slice(1)));
    writeFileSync(join(shots, `icon-${icon.purpose}-${icon.sizes}.png`), png);
    if ((await flatShare(p.page, png)) > 0.5) fail(`${icon.src} is mostly one colour`);
    seen.push(`${icon.purpose} ${icon.sizes}`);
  }
  await p.page.close();
  noConsoleErrors(p);
  return `no installability errors; icons ${seen.join(", ")}`;
});

check("after one visit the game starts with the network off and plays room 1; killed right after the win, it starts with room 2 open", async (t) => {
  const server = await serve(web);
  const profile = mkdtempSync(join(tmpdir(), "tidy-profile-"));
  try {
    let build;
    let line;
    {
      const b = await launch({ profile });
      try {
        const first = await openPage(b.browser, server.url + "?frames=1");
        build = BUILD_LINE.exec(await first.waitLine(BUILD_LINE))[1];
        const ready = await offlineReady(first.page);
        if (!ready.caches.includes(`tidy-rooms-${build}`)) fail(`after a visit the caches are ${ready.caches}`);
        await first.page.close();

        server.offline = true;
        const p = await openPage(b.browser, server.url + "?room=1&autoplay&Not_An_Option=1");
        const started = await p.waitLine(BUILD_LINE);
        if (!started.includes(`build ${build}, started from the copy`)) fail(`offline the page says "${started}"`);
        const dropped = await p.waitLine(/^page: ignoring/);
        if (!/'Not_An_Option'/.test(dropped)) fail(`the game took the query as: ${dropped}`);
        line = await p.waitLine(/^autoplay: room 1 /, 180000);
        // The room is won and its pop-up open; the win was saved as it came, and
        // once its copy into the browser's database is done (however loaded the
        // machine): the end of the battery, now.
        await p.page.waitForFunction(() => !window.Module.tidySaving, { timeout: 60000, polling: 10 });
        await b.kill();
        const m = /tasks (\d+)\/(\d+)/.exec(line);
        if (!m || m[1] !== m[2] || m[2] === "0") fail(`not every task done: "${line}"`);
        noConsoleErrors({ errors: p.errors.filter((e) => !/request failed|ERR_/.test(e)) });
      } finally {
        await b.close();
      }
    }
    // The same profile, the network still off.
    return await withBrowser(
      async (b) => {
        const again = await openPage(b.browser, server.url + "?dump-state=-&frames=5");
        await again.waitLine(/^\s*"LastLevel":/, 60000);
        const last = again.lines.find((l) => /^\s*"LastLevel":/.test(l.text)).text.trim();
        const said = again.lines.find((l) => BUILD_LINE.test(l.text))?.text;
        if (!/^"LastLevel":\s*2\b/.test(last)) fail(`after the kill the dump has ${last}`);
        return `${said}; "${line}"; killed, then ${last}`;
      },
      { profile },
    );
  } finally {
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// Another build of the same game: the page with one more line, the worker made anew.
function anotherBuild() {
  const dir = mkdtempSync(join(tmpdir(), "tidy-build-b-"));
  cpSync(web, dir, { recursive: true });
  const page = join(dir, "index.html");
  writeFileSync(page, readFileSync(page, "utf8").replace("</body>", '<div hidden id="next-build"></div>\n</body>'));
  execFileSync("python3", [join(root, "web/app_files.py"), dir], { stdio: "ignore" });
  const id = /<meta name="tidy-build" content="(\w+)"/.exec(readFileSync(page, "utf8"))[1];
  return { dir, id };
}

// The service workers' versions as the browser reports them (DevTools protocol),
// from a blank page of their own.
async function workerStates(browser) {
  const page = await browser.newPage();
  const cdp = await page.createCDPSession();
  const versions = new Map(); // versionId -> status
  const waiters = [];
  cdp.on("ServiceWorker.workerVersionUpdated", ({ versions: vs }) => {
    for (const v of vs) versions.set(v.versionId, v.status);
    for (const w of [...waiters]) w();
  });
  await cdp.send("ServiceWorker.enable");
  const now = (status) => [...versions].find(([, st]) => st === status)?.[0];
  return {
    // The versions there are already are reported as the domain starts, soon after.
    find: (status) => until(() => now(status), Boolean),
    describe: () => JSON.stringify([...versions]),
    until: (id, status, ms) =>
      new Promise((ok, no) => {
        const check = () => {
          if (versions.get(id) !== status) return;
          waiters.splice(waiters.indexOf(check), 1);
          clearTimeout(timer);
          ok();
        };
        const timer = setTimeout(() => {
          waiters.splice(waiters.indexOf(check), 1);
          no(new Error(`worker ${id} is ${versions.get(id)} after ${ms} ms, not ${status}`));
        }, ms);
        waiters.push(check);
        check();
      }),
    close: () => page.close(),
  };
}

check("an update cut off half way leaves the old build starting; a whole one starts next time and the old cache goes", async (t) => {
  const server = await serve(web);
  const next = anotherBuild();
  try {
    return await withBrowser(async (b) => {
      const open = async (query = "?frames=1") => {
        const p = await openPage(b.browser, server.url + query);
        const said = BUILD_LINE.exec(await p.waitLine(BUILD_LINE));
        return { p, id: said[1], offline: said[2] !== "from the network" };
      };
      // Asks for the worker anew and waits until the browser is done with what it found.
      const settle = (page) =>
        page.evaluate(async () => {
          const reg = await navigator.serviceWorker.getRegistration();
          await reg.update().catch(() => {});
          for (let i = 0; i < 400 && reg.installing; i++) await new Promise((r) => setTimeout(r, 50));
          return { waiting: !!reg.waiting, caches: await caches.keys() };
        });

      const a = await open();
      const old = a.id;
      await offlineReady(a.p.page);
      await a.p.page.close();
      if (old === next.id) fail("the two builds have one id");

      // The next build is on the server, but its data breaks off half way.
      server.setRoot(next.dir);
      server.cut = { "index.data": 400000 };
      const during = await open();
      const afterCut = await settle(during.p.page);
      if (during.id !== old) fail(`during the cut update the page is build ${during.id}`);
      if (afterCut.waiting || afterCut.caches.join() !== `tidy-rooms-${old}`)
        fail(`after the cut update: waiting ${afterCut.waiting}, caches ${afterCut.caches}`);
      await during.p.page.close();
      const still = await open("");
      await still.p.waitLine(/^appStartedNumber/, 60000);
      if (still.id !== old || !still.offline) fail(`after the cut update the start is build ${still.id}`);
      await still.p.page.close();

      // Whole now: kept beside the old one, which this start still runs.
      server.cut = {};
      const whole = await open();
      const kept = await settle(whole.p.page);
      if (whole.id !== old) fail(`the start that fetched the update is build ${whole.id}`);
      if (!kept.waiting || !kept.caches.includes(`tidy-rooms-${next.id}`)) fail(`the whole update is not kept: ${kept.caches}`);
      // The waiting worker takes over once its last page is gone, when the browser
      // gets round to it: watched from a blank page, which is no page of the game.
      const watch = await workerStates(b.browser);
      const waiting = await watch.find("installed");
      if (!waiting) fail(`no worker waits: ${watch.describe()}`);
      await whole.p.page.close();
      await watch.until(waiting, "activated", 30000);
      await watch.close();

      // The next start is the new build, and the old cache is gone.
      const after = await open("");
      await after.p.waitLine(/^appStartedNumber/, 60000);
      const left = await cacheNames(after.p.page);
      await after.p.page.close();
      if (after.id !== next.id) fail(`the start after the update is build ${after.id}, not ${next.id}`);
      if (left.join() !== `tidy-rooms-${next.id}`) fail(`caches left: ${left}`);
      noConsoleErrors(after.p);
      return `build ${old}; a cut update of ${next.id} kept nothing and ${old} started; the whole one started next, caches now ${left}`;
    });
  } finally {
    await server.close();
    rmSync(next.dir, { recursive: true, force: true });
  }
});
