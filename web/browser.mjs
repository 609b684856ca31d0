// Headless Chromium (the system's) driven by puppeteer-core, shared by the web
// test and the figures script.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export const chromiumPath = process.env.TIDY_CHROMIUM || "/usr/bin/chromium";

// A browser of its own profile folder: a new one, removed at close, or `profile`,
// kept for a later launch (a browser that starts again). kill() ends every
// process of it at once, as a tablet that runs out of battery would.
export async function launch({ width = 1280, height = 720, profile = null } = {}) {
  const own = !profile;
  if (own) profile = mkdtempSync(join(tmpdir(), "tidy-chromium-"));
  const args = [
    "--headless=new",
    // WebGL without a GPU.
    "--enable-unsafe-swiftshader",
    "--use-angle=swiftshader",
    "--ignore-gpu-blocklist",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-default-apps",
    "--disable-extensions",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
    "--mute-audio",
    "--autoplay-policy=user-gesture-required",
    `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
  ];
  // Chromium refuses its sandbox to root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args,
    ignoreDefaultArgs: ["--enable-automation"],
    defaultViewport: { width, height, deviceScaleFactor: 1 },
    userDataDir: profile,
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    if (own) rmSync(profile, { recursive: true, force: true });
  };
  const kill = async () => {
    const proc = browser.process();
    const gone = new Promise((ok) => (proc.exitCode !== null || proc.signalCode !== null ? ok() : proc.once("exit", ok)));
    // Puppeteer starts it as the leader of a process group of its own.
    try {
      process.kill(-proc.pid, "SIGKILL");
    } catch {
      proc.kill("SIGKILL");
    }
    await gone;
    await browser.disconnect().catch(() => {});
  };
  return { browser, close, kill, profile };
}

// Records the time (ms after navigation) of the first WebGL or 2D draw call,
// and counts animation frames, before any page script runs.
const probe = () => {
  // shown: the first animation frame after that draw, when the browser has it to show.
  window.__tidy = { firstDraw: null, shown: null, frames: 0 };
  const mark = () => {
    if (window.__tidy.firstDraw === null) window.__tidy.firstDraw = performance.now();
  };
  for (const proto of [window.WebGLRenderingContext?.prototype, window.WebGL2RenderingContext?.prototype]) {
    if (!proto) continue;
    for (const name of ["clear", "drawArrays", "drawElements"]) {
      const orig = proto[name];
      proto[name] = function (...a) {
        mark();
        return orig.apply(this, a);
      };
    }
  }
  const raf = window.requestAnimationFrame.bind(window);
  const tick = () => {
    window.__tidy.frames++;
    if (window.__tidy.shown === null && window.__tidy.firstDraw !== null) window.__tidy.shown = performance.now();
    raf(tick);
  };
  raf(tick);
};

// A page of the build with its console lines kept; `init` runs in it before any
// of its scripts, as the probe does.
export async function openPage(browser, url, { timeout = 60000, viewport = null, media = null, init = null } = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  if (media) await page.emulateMediaFeatures(media); // [{ name: "prefers-reduced-motion", value: "reduce" }]
  const lines = [];
  const errors = [];
  const waiters = [];
  const push = (kind, text) => {
    lines.push({ kind, text, t: Date.now() });
    if (kind === "error") errors.push(text);
    for (const w of [...waiters]) w.check();
  };
  page.on("console", (m) => {
    const kind = m.type() === "error" ? "error" : m.type() === "warn" || m.type() === "warning" ? "warn" : "log";
    push(kind, m.text());
  });
  page.on("pageerror", (e) => push("error", `page error: ${e.message}`));
  page.on("requestfailed", (r) => push("error", `request failed: ${r.url()} ${r.failure()?.errorText}`));
  await page.evaluateOnNewDocument(probe);
  if (init) await page.evaluateOnNewDocument(init);
  const waitLine = (re, ms = timeout) =>
    new Promise((ok, fail) => {
      const w = {
        check() {
          const hit = lines.find((l) => re.test(l.text));
          if (hit) {
            waiters.splice(waiters.indexOf(w), 1);
            clearTimeout(w.timer);
            ok(hit.text);
          }
        },
      };
      w.timer = setTimeout(() => {
        waiters.splice(waiters.indexOf(w), 1);
        fail(new Error(`no console line matching ${re} within ${ms} ms`));
      }, ms);
      waiters.push(w);
      w.check();
    });
  const t0 = Date.now();
  await page.goto(url, { waitUntil: "load", timeout });
  return { page, lines, errors, waitLine, loadedMs: Date.now() - t0 };
}

// Waits until the page has drawn and then `frames` more animation frames.
export async function waitFirstFrame(page, { frames = 3, timeout = 60000 } = {}) {
  await page.waitForFunction(() => window.__tidy && window.__tidy.firstDraw !== null, { timeout, polling: 50 });
  const start = await page.evaluate(() => window.__tidy.frames);
  await page.waitForFunction((n) => window.__tidy.frames >= n, { timeout, polling: 50 }, start + frames);
  return page.evaluate(() => window.__tidy.firstDraw);
}

// How far apart two PNGs are, both scaled to w x h: the mean absolute RGB
// difference (0..255) over the picture, and over its worst 10x10 block, so a
// small thing missing shows too. Worked out by the browser: no image library.
// `ignore` lists parts of the picture left out, as fractions {x0, y0, x1, y1}
// (a clock that runs on).
export async function imageDifference(page, pngA, pngB, w = 160, h = 90, ignore = []) {
  return page.evaluate(
    async (a, b, w, h, ignore) => {
      const pixels = async (b64) => {
        const img = new Image();
        img.src = `data:image/png;base64,${b64}`;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = w;
        c.height = h;
        const g = c.getContext("2d");
        g.imageSmoothingQuality = "high";
        g.drawImage(img, 0, 0, w, h);
        return g.getImageData(0, 0, w, h).data;
      };
      const [pa, pb] = [await pixels(a), await pixels(b)];
      const B = 10;
      const blocks = new Float64Array(Math.ceil(w / B) * Math.ceil(h / B));
      const skip = (x, y) => ignore.some((r) => x >= r.x0 * w && x < r.x1 * w && y >= r.y0 * h && y < r.y1 * h);
      let sum = 0;
      let counted = 0;
      for (let y = 0; y < h; y++)
        for (let x = 0; x < w; x++) {
          if (skip(x, y)) continue;
          counted++;
          const i = (y * w + x) * 4;
          const d = Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
          sum += d;
          blocks[Math.floor(y / B) * Math.ceil(w / B) + Math.floor(x / B)] += d;
        }
      return { mean: sum / (counted * 3), worst: Math.max(...blocks) / (B * B * 3) };
    },
    pngA.toString("base64"),
    pngB.toString("base64"),
    w,
    h,
    ignore,
  );
}

// Share of pixels (of a PNG scaled down) that are one flat colour: a blank canvas is near 1.
export async function flatShare(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = 160;
    c.height = 90;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0, 160, 90);
    const d = g.getImageData(0, 0, 160, 90).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const k = ((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3);
      counts.set(k, (counts.get(k) || 0) + 1);
    }
    return Math.max(...counts.values()) / (d.length / 4);
  }, png.toString("base64"));
}
