// The CPU a page takes where little moves: the game on a screen, in a fresh
// headless Chromium, between `from` and `to` seconds after navigation, in percent
// of one core: all the browser's processes but its own (`all`), and of them the
// page's own process (`page`: the game's steps, its WebGL calls) and the GPU
// process (`gpu`: here SwiftShader drawing and compositing in software, what a
// tablet's GPU does). The same for an empty page gives the browser's own idle
// cost, and for bare pages what showing a little change costs the browser.
//   node web/idle.mjs [QUERY...]   e.g. "scene=Map" "scene=Home" "room=1"
import { launch } from "./browser.mjs";
import { serve } from "./serve.mjs";
import { web } from "./testkit.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, Math.max(0, ms)));

export async function pageIdleCpu(url, { from = 5, to = 15 } = {}) {
  const { browser, close } = await launch();
  try {
    const cdp = await browser.target().createCDPSession();
    const cpu = async () => {
      const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
      const sum = (keep) => processInfo.filter(keep).reduce((s, p) => s + p.cpuTime, 0);
      return {
        all: sum((p) => p.type !== "browser"),
        page: sum((p) => p.type === "renderer"),
        gpu: sum((p) => p.type === "GPU"),
      };
    };
    for (const p of await browser.pages()) await p.close();
    const page = await browser.newPage();
    const t0 = Date.now();
    await page.goto(url, { waitUntil: "load" });
    await sleep(from * 1000 - (Date.now() - t0));
    const a = await cpu();
    const ta = Date.now();
    await sleep(to * 1000 - (Date.now() - t0));
    const b = await cpu();
    const tb = Date.now();
    const pct = (k) => (100 * (b[k] - a[k])) / ((tb - ta) / 1000);
    return { all: pct("all"), page: pct("page"), gpu: pct("gpu") };
  } finally {
    await close();
  }
}

// Bare pages beside them: a WebGL canvas of the window's size, drawn once and
// then still, with a small square changed once a second (a clock), or at every
// animation frame (a mark that bobs): what the browser itself costs for that;
// and no canvas at all, a small square bobbing by CSS: what any page costs here
// for a small thing that moves.
const bare = (every) =>
  "data:text/html," +
  encodeURIComponent(`<!doctype html><style>body{margin:0}</style><canvas id=c></canvas><script>
c.width = innerWidth; c.height = innerHeight;
const g = c.getContext("webgl", { preserveDrawingBuffer: true });
g.clearColor(0.9, 0.9, 0.8, 1); g.clear(g.COLOR_BUFFER_BIT); g.enable(g.SCISSOR_TEST);
let i = 0;
const square = () => { g.scissor(600, 300, 80, 80); g.clearColor((++i % 10) / 10, 0.5, 0.5, 1); g.clear(g.COLOR_BUFFER_BIT); };
if (${every} === 1) { const f = () => { square(); requestAnimationFrame(f); }; requestAnimationFrame(f); }
else if (${every} > 1) setInterval(square, ${every});
</script>`);
const cssBob =
  "data:text/html," +
  encodeURIComponent(`<!doctype html><style>body{margin:0;background:#eed}
@keyframes b{to{transform:translateY(20px)}}
div{position:absolute;left:600px;top:300px;width:40px;height:40px;background:#e54;animation:b 1s infinite alternate}
</style><div></div>`);
export const BARE_PAGES = {
  "bare canvas, still": bare(0),
  "bare canvas, a square changed once a second": bare(1000),
  "bare canvas, a square changed at every animation frame": bare(1),
  "no canvas, a small square bobbing by CSS": cssBob,
};

// "153.6 % of a core (the page's process 12.2 %, the GPU process 141.4 %)"
export const idleText = (v) =>
  `${v.all.toFixed(1)} % of a core (the page's process ${v.page.toFixed(1)} %, the GPU process ${v.gpu.toFixed(1)} %)`;

// The screens where little moves, an empty page and the bare pages beside them.
export async function idleFigures(serverUrl, screens = ["scene=Map", "scene=Home", "room=1"], { peers = true } = {}) {
  const out = { blank: await pageIdleCpu("about:blank") };
  if (peers) for (const [name, url] of Object.entries(BARE_PAGES)) out[name] = await pageIdleCpu(url);
  for (const s of screens) out[s] = await pageIdleCpu(`${serverUrl}?${s}`);
  return out;
}

// "?scene=Map" for a screen of the game, the peer's own name otherwise.
export const idleName = (k) => (k === "blank" ? "an empty page" : k in BARE_PAGES ? k : "?" + k);

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(web);
  try {
    const screens = process.argv.slice(2);
    const got = await idleFigures(server.url, screens.length ? screens : undefined);
    for (const [k, v] of Object.entries(got)) console.log(`idle CPU in the page, ${idleName(k)}: ${idleText(v)}`);
  } finally {
    await server.close();
  }
}
