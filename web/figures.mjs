// The web build's figures: the download (gzip), launch to first frame in
// headless Chromium beside the bare SDL floor built the same way, and the
// frame rate of room 8 played, at 1280x720 and on a tablet's 1180x820 at a
// pixel ratio of 2.
//   node web/figures.mjs [--runs N] [--seconds S] [--json FILE]
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { launch, openPage, waitFirstFrame } from "./browser.mjs";
import { idleFigures, idleName, idleText } from "./idle.mjs";
import { serve } from "./serve.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const opt = { runs: 7, seconds: 10, json: null };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === "--runs") opt.runs = Number(process.argv[++i]);
  else if (a === "--seconds") opt.seconds = Number(process.argv[++i]);
  else if (a === "--json") opt.json = process.argv[++i];
  else {
    console.error(`figures: unknown option ${a}`);
    process.exit(2);
  }
}

const web = join(root, "build/web");
const prefix = join(root, "build/web-deps/prefix");
const peers = [process.env.TIDY_PEERS, join(root, "../shared/perf"), join(root, "../../shared/perf")].find(
  (d) => d && existsSync(join(d, "floor.c")),
);
if (!peers) {
  console.error("figures: floor.c not found (set TIDY_PEERS to its folder)");
  process.exit(1);
}

// The floor, linked against the same SDL with the same page and options as the game.
function buildFloor() {
  const out = join(root, "build/web-floor");
  mkdirSync(out, { recursive: true });
  const env = { ...process.env, PKG_CONFIG_LIBDIR: join(prefix, "lib/pkgconfig"), PKG_CONFIG_PATH: "" };
  env.NODE_PATH = ["/usr/share/nodejs", process.env.NODE_PATH].filter(Boolean).join(":");
  const flags = execFileSync("pkg-config", ["--cflags", "--libs", "sdl2"], { env }).toString().trim().split(/\s+/);
  execFileSync(
    "emcc",
    [
      join(peers, "floor.c"),
      "-O2",
      ...flags,
      "--shell-file",
      join(root, "web/shell.html"),
      "-sMINIFY_HTML=0",
      "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']",
      "-sALLOW_MEMORY_GROWTH=1",
      "-sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0",
      "-o",
      join(out, "index.html"),
    ],
    { env, stdio: "inherit" },
  );
  return out;
}

function downloadSize(dir) {
  const parts = {};
  let total = 0;
  for (const f of ["index.html", "index.js", "index.wasm", "index.data"]) {
    const p = join(dir, f);
    if (!existsSync(p)) continue;
    const raw = readFileSync(p);
    const gz = gzipSync(raw, { level: 9 }).length;
    parts[f] = { bytes: raw.length, gzip: gz };
    total += gz;
  }
  return { parts, gzip: total };
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Navigation to the first draw call: in a fresh browser (cold: its GPU process
// starts too), then once more in a new page of that browser (warm). The first
// page is left for a second and a half after its first draw, as a child's visit
// lasts a while: what it keeps for the next start (its offline copy, its
// pictures) is kept by then, and the second start is one after a visit, not one
// that races the first page's last writes.
async function firstFrame(dir) {
  const server = await serve(dir);
  const { browser, close } = await launch();
  try {
    const times = [];
    for (let i = 0; i < 2; i++) {
      const { page } = await openPage(browser, server.url);
      const drawn = await waitFirstFrame(page, { frames: i === 0 ? 90 : 1 });
      times.push({ drawn, shown: await page.evaluate(() => window.__tidy.shown) });
      await page.close();
    }
    return times;
  } finally {
    await close();
    await server.close();
  }
}

// Room 8 played, in a window of CSS pixels at a device pixel ratio (a tablet's 2:
// 1180x820 draws 2360x1640).
async function roomFps(seconds, viewport = { width: 1280, height: 720, deviceScaleFactor: 1 }) {
  const server = await serve(web);
  const { browser, close } = await launch({ width: viewport.width, height: viewport.height });
  try {
    const { page } = await openPage(browser, server.url + "?room=8&autoplay", { viewport });
    await waitFirstFrame(page, { frames: 30 });
    const [f0, t0] = await page.evaluate(() => [window.__tidy.frames, performance.now()]);
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const [f1, t1] = await page.evaluate(() => [window.__tidy.frames, performance.now()]);
    return ((f1 - f0) * 1000) / (t1 - t0);
  } finally {
    await close();
    await server.close();
  }
}

const floorDir = buildFloor();
const size = downloadSize(web);
const floorSize = downloadSize(floorDir);
// In turn, so both see the same machine.
const runs = { game: [], floor: [] };
for (let i = 0; i < opt.runs; i++) {
  runs.floor.push(await firstFrame(floorDir));
  runs.game.push(await firstFrame(web));
}
const cold = (who, what = "drawn") => median(runs[who].map((r) => r[0][what]));
const warm = (who, what = "drawn") => median(runs[who].map((r) => r[1][what]));
const fps = await roomFps(opt.seconds);
const tabletFps = await roomFps(opt.seconds, { width: 1180, height: 820, deviceScaleFactor: 2 });
const idleServer = await serve(web);
const idle = await idleFigures(idleServer.url).finally(() => idleServer.close());
const result = {
  download_gzip_bytes: size.gzip,
  download_parts: size.parts,
  floor_download_gzip_bytes: floorSize.gzip,
  first_frame_cold_ms: cold("game"),
  floor_first_frame_cold_ms: cold("floor"),
  first_frame_warm_ms: warm("game"),
  floor_first_frame_warm_ms: warm("floor"),
  first_frame_shown_cold_ms: cold("game", "shown"),
  floor_first_frame_shown_cold_ms: cold("floor", "shown"),
  first_frame_shown_warm_ms: warm("game", "shown"),
  floor_first_frame_shown_warm_ms: warm("floor", "shown"),
  runs_ms: runs,
  room8_fps: fps,
  room8_ratio2_fps: tabletFps,
  idle_cpu_pct: idle,
};
const mb = (b) => (b / 1e6).toFixed(2);
console.log(`download (gzip): ${mb(size.gzip)} MB (goal <= 1.30 MB)`);
for (const [f, p] of Object.entries(size.parts)) console.log(`  ${f}: ${mb(p.bytes)} MB, gzip ${mb(p.gzip)} MB`);
for (const [what, at, goal] of [
  ["a fresh browser", cold, 1.2],
  ["a browser already running", warm, 1.5],
]) {
  const [game, floor] = [at("game"), at("floor")];
  const [gameShown, floorShown] = [at("game", "shown"), at("floor", "shown")];
  console.log(
    `first frame after navigation, ${what}: ${game.toFixed(0)} ms, floor ${floor.toFixed(0)} ms: ` +
      `${(game / floor).toFixed(2)}x the floor (goal <= ${goal}x; median of ${opt.runs}); ` +
      `the next animation frame, when the browser has it to show: ${gameShown.toFixed(0)} ms, floor ${floorShown.toFixed(0)} ms (${(gameShown / floorShown).toFixed(2)}x)`,
  );
}
console.log(`room 8 played: ${fps.toFixed(1)} fps over ${opt.seconds} s (goal 60)`);
console.log(`room 8 played at 1180x820, pixel ratio 2 (2360x1640 drawn): ${tabletFps.toFixed(1)} fps over ${opt.seconds} s (goal 60)`);
for (const [k, v] of Object.entries(idle))
  console.log(`idle CPU in the page, 5 s to 15 s, ${idleName(k)}: ${idleText(v)}${k.includes("=") ? " (goal <= 3 %)" : ""}`);
if (opt.json) writeFileSync(opt.json, JSON.stringify(result, null, 1) + "\n");
