// The page on a child's tablet: a hidden page holds the game, the module runs
// without tail calls, and a browser that cannot run it says so.
import { execFileSync } from "node:child_process";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { flatShare, imageDifference, openPage, waitFirstFrame } from "../browser.mjs";
import { idleText, pageIdleCpu } from "../idle.mjs";
import { describe, fail, noConsoleErrors, shots, waitFrames, web } from "../testkit.mjs";

export const checks = [];
const check = (name, run) => checks.push({ name, run });

// Tells the page it is hidden, or shown again, as a browser does when its tab is
// switched away. Headless Chromium still gives it animation frames meanwhile, so
// what stands still stands because the game holds it.
const setHidden = (page, hidden) =>
  page.evaluate((hidden) => {
    for (const [key, value] of [
      ["hidden", hidden],
      ["visibilityState", hidden ? "hidden" : "visible"],
    ])
      Object.defineProperty(document, key, { configurable: true, get: () => value });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

check("a hidden page's countdown stands still, and goes on when it shows again", async (t) => {
  const p = await openPage(t.browser, t.url + "?room=1");
  await waitFirstFrame(p.page, { frames: 1 });
  await waitFrames(p.page, 300); // the room's start pause is over: the clock runs
  const shot = () => p.page.screenshot({ type: "png" });
  await setHidden(p.page, true);
  await p.waitLine(/^application paused$/, 5000);
  await waitFrames(p.page, 10);
  const before = await shot();
  await waitFrames(p.page, 180); // three seconds of frames, hidden
  const after = await shot();
  await setHidden(p.page, false);
  await p.waitLine(/^application resumed$/, 5000);
  await waitFrames(p.page, 150);
  const back = await shot();
  writeFileSync(join(shots, "web-hidden.png"), after);
  const still = await imageDifference(p.page, before, after);
  const moved = await imageDifference(p.page, after, back);
  await p.page.close();
  if (!before.equals(after)) fail(`the room moved while hidden: ${describe(still)}`);
  if (moved.worst === 0) fail("nothing moved in the 2.5 s after the page came back: the countdown stands");
  noConsoleErrors(p);
  return `three seconds hidden: not a pixel changed; back: the countdown goes on (${describe(moved)})`;
});

// Browsers without WebAssembly tail calls (iPadOS 17 and earlier) refuse a module
// that has any. Counted in binaryen's text of the module.
check("the module has no tail calls", async () => {
  const wat = join(shots, "index.wat");
  try {
    execFileSync("wasm-dis", [join(web, "index.wasm"), "-o", wat], { stdio: ["ignore", "ignore", "pipe"] });
  } catch (e) {
    fail(`wasm-dis (binaryen) failed: ${e.message}`);
  }
  const text = readFileSync(wat, "utf8");
  rmSync(wat, { force: true });
  const tail = (text.match(/\breturn_call/g) || []).length;
  const calls = (text.match(/\(call /g) || []).length;
  if (!calls) fail("wasm-dis gave no calls at all: not the module's text?");
  if (tail) fail(`${tail} return_call instructions in the module`);
  return `0 return_call beside ${calls} calls`;
});

// No WebAssembly at all, or a module that does not compile: the house and a
// line for the grown-up, never a blank page.
check("without WebAssembly the page says so to the grown-up", async (t) => {
  const seen = [];
  for (const how of ["no WebAssembly", "a module that does not compile"]) {
    const page = await t.browser.newPage();
    // The offline copy a worker keeps would hand it the good module.
    await page.setBypassServiceWorker(true);
    if (how === "no WebAssembly") await page.evaluateOnNewDocument(() => delete window.WebAssembly);
    else {
      await page.setRequestInterception(true);
      page.on("request", (r) =>
        r.url().endsWith(".wasm")
          ? r.respond({ status: 200, contentType: "application/wasm", body: Buffer.from("not a module") })
          : r.continue(),
      );
    }
    await page.goto(t.url, { waitUntil: "load" });
    const said = await page
      .waitForFunction(
        () => {
          const l = document.getElementById("loading");
          return l.classList.contains("unsupported") && getComputedStyle(l).display !== "none";
        },
        { timeout: 20000, polling: 100 },
      )
      .then(() => page.evaluate(() => document.getElementById("status").textContent.trim()))
      .catch(() => "");
    const png = await page.screenshot({ type: "png" });
    writeFileSync(join(shots, `web-unsupported-${seen.length + 1}.png`), png);
    const flat = await flatShare(page, png);
    await page.close();
    if (!said) fail(`${how}: no word for the grown-up`);
    if (flat > 0.9) fail(`${how}: the page is ${(flat * 100).toFixed(0)} % one colour`);
    seen.push(`${how}: "${said}"`);
  }
  return seen.join("; ");
});

// The figures of a tablet's load, printed (node web/figures.mjs has them beside
// the bare SDL page, in turn, as medians): what the page downloads, its first
// frame in this running browser, and what the map costs once it has settled.
check("figures: download, first frame, idle CPU of the map", async (t) => {
  const files = ["index.html", "index.js", "index.wasm", "index.data"];
  const gzip = files.reduce((sum, f) => sum + gzipSync(readFileSync(join(web, f)), { level: 9 }).length, 0);
  const p = await openPage(t.browser, t.url);
  const first = await waitFirstFrame(p.page, { frames: 1 });
  await p.page.close();
  const idle = await pageIdleCpu(`${t.url}?scene=Map`);
  return (
    `download ${(gzip / 1e6).toFixed(2)} MB gzip (goal 1.30); first frame ${first.toFixed(0)} ms after navigation ` +
    `in a running browser; the map idle ${idleText(idle)}, 5 s to 15 s (goal 3)`
  );
});
