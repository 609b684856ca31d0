// The CPU a page takes where little moves: the game on a screen, in a fresh
// headless Chromium, between `from` and `to` seconds after navigation, summed
// over the browser's processes but its own (the page's renderer, the GPU
// process drawing its canvas, the network service), in percent of one core.
// The same for an empty page gives the browser's own idle cost.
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

// The screens where little moves, and an empty page beside them.
export async function idleFigures(serverUrl, screens = ["scene=Map", "scene=Home", "room=1"]) {
  const out = { blank: await pageIdleCpu("about:blank") };
  for (const s of screens) out[s] = await pageIdleCpu(`${serverUrl}?${s}`);
  return out;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(web);
  try {
    const screens = process.argv.slice(2);
    const got = await idleFigures(server.url, screens.length ? screens : undefined);
    for (const [k, v] of Object.entries(got))
      console.log(`idle CPU in the page, ${k === "blank" ? "an empty page" : "?" + k}: ${v.toFixed(1)} % of a core`);
  } finally {
    await server.close();
  }
}
