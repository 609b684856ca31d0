// The CPU a page takes where little moves: the game on a screen, in a fresh
// headless Chromium, between `from` and `to` seconds after navigation, summed
// over the browser's processes but its own (the page's renderer, the GPU
// process drawing its canvas, the network service), in percent of one core.
// The same for an empty page gives the browser's own idle cost, and for bare
// WebGL pages what drawing a little costs the browser.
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
      return processInfo.filter((p) => p.type !== "browser").reduce((s, p) => s + p.cpuTime, 0);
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
    return (100 * (b - a)) / ((tb - ta) / 1000);
  } finally {
    await close();
  }
}

// Bare pages beside them: a WebGL canvas of the window's size, drawn once and
// then still, with a small square changed once a second (a clock), or at every
// animation frame (a mark that bobs): what the browser itself costs for that.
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
export const BARE_PAGES = {
  "bare canvas, still": bare(0),
  "bare canvas, a square changed once a second": bare(1000),
  "bare canvas, a square changed at every animation frame": bare(1),
};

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
    for (const [k, v] of Object.entries(got)) console.log(`idle CPU in the page, ${idleName(k)}: ${v.toFixed(1)} % of a core`);
  } finally {
    await server.close();
  }
}
