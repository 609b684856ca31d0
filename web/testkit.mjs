// What the browser checks of web/checks/ share: the sizes, the native picture,
// frames, taps and the ways of saying what went wrong.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const web = process.env.TIDY_WEB_DIR || join(root, "build/web");
export const native = process.env.TIDY_NATIVE || join(root, "build/release/tidy-rooms");
export const shots = join(root, "build/web-test");
export const W = 1280;
export const H = 720;
export const PLAY_BUTTON = { x: W / 2, y: H / 2 + 1.6 * (H / 10) }; // Home's BtnPlay at (0, -1.6), 10 units high

export const fail = (msg) => {
  throw new Error(msg);
};
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// What the browser does in its own time: get() until done(value), for at most ms;
// the last value either way.
export async function until(get, done, { ms = 5000, every = 100 } = {}) {
  for (const t0 = Date.now(); ; await sleep(every)) {
    const v = await get();
    if (done(v) || Date.now() - t0 >= ms) return v;
  }
}
export const describe = (d) => `differs by ${d.mean.toFixed(1)} on the whole, ${d.worst.toFixed(1)} at worst`;
export const within = (d, limit) => d.mean <= limit.mean && d.worst <= limit.worst;
export const consoleErrors = (p) => p.errors.filter((e) => !/favicon/.test(e));
export const noConsoleErrors = (p) => {
  if (consoleErrors(p).length) fail(`console errors: ${consoleErrors(p).join(" | ")}`);
};

// The same picture from the native game, for comparison.
export function nativeShot(name, args, { width = W, height = H } = {}) {
  if (!existsSync(native)) fail(`no native build at ${native} (run make build)`);
  const data = mkdtempSync(join(tmpdir(), "tidy-native-"));
  const file = join(shots, `native-${name}.png`);
  try {
    execFileSync(native, ["--headless", "--window", `${width}x${height}`, "--data-dir", data, "--screenshot", file, ...args], {
      stdio: ["ignore", "ignore", "pipe"],
      timeout: 60000,
    });
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
  return readFileSync(file);
}

// Game-time seconds of animation frames in the page (60 a second).
export const waitFrames = (page, n) =>
  page
    .evaluate(() => window.__tidy.frames)
    .then((f0) => page.waitForFunction((n) => window.__tidy.frames >= n, { timeout: 60000, polling: 50 }, f0 + n));

// One finger down and up at a point of the page, as a tablet sends it.
export async function tap(page, { x, y }, cdp = null) {
  const session = cdp || (await page.createCDPSession());
  const point = { x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await waitFrames(page, 4);
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  if (!cdp) await session.detach().catch(() => {});
}

// The settings file as the browser's database holds it now (app/WebSaves.js mounts
// /saves there), or null.
export const savedSettings = (page) =>
  page.evaluate(
    () =>
      new Promise((ok) => {
        const open = indexedDB.open("/saves");
        open.onerror = () => ok(null);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains("FILE_DATA")) {
            db.close();
            return ok(null);
          }
          const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/saves/settings.json");
          get.onerror = () => ok(null);
          get.onsuccess = () => {
            db.close();
            ok(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
          };
        };
      }),
  );
