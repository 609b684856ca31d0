// How smoothly the page plays on a tablet: room 8 played at a tablet's size and
// pixel ratio, its frames a second beside a bare WebGL page of the same canvas
// presenting a frame at every animation frame (the browser's own ceiling on this
// machine), with where the game's frame time goes.
import { openPage, waitFirstFrame } from "../browser.mjs";
import { fail, noConsoleErrors, sleep, waitFrames } from "../testkit.mjs";

export const checks = [];
const check = (name, run) => checks.push({ name, run });

const TABLET = { width: 1180, height: 820, deviceScaleFactor: 2 };
const SECONDS = 5;

// Animation frames and, when the page has the game, the game's own frames and
// the time each took in its main loop, over `seconds`.
async function countFrames(page, seconds) {
  await page.evaluate(() => {
    const m = window.Module;
    window.__count = { raf: 0, steps: [] };
    if (m) {
      let began = 0;
      m.preMainLoop = () => {
        began = performance.now();
      };
      m.postMainLoop = () => window.__count.steps.push(performance.now() - began);
    }
    const tick = () => {
      window.__count.raf++;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const got = await page.evaluate(() => window.__count);
  const s = (Date.now() - t0) / 1000;
  const steps = [...got.steps].sort((a, b) => a - b);
  const at = (q) => (steps.length ? steps[Math.min(steps.length - 1, Math.floor(q * steps.length))] : 0);
  return { raf: got.raf / s, game: got.steps.length / s, median: at(0.5), p95: at(0.95) };
}

// A canvas of the tablet's pixels cleared and presented at every animation frame.
const BARE = `<!doctype html><style>body{margin:0}canvas{width:100vw;height:100vh;display:block}</style>
<canvas id=c></canvas><script>
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const g = c.getContext("webgl"); let i = 0;
const f = () => { g.clearColor((++i % 60) / 60, 0.6, 0.8, 1); g.clear(g.COLOR_BUFFER_BIT); requestAnimationFrame(f); };
requestAnimationFrame(f);
</script>`;

check("room 8 played at 1180x820 and a pixel ratio of 2: frames a second beside a bare WebGL page of that canvas", async (t) => {
  const bare = await t.browser.newPage();
  await bare.setViewport(TABLET);
  await bare.setContent(BARE);
  await sleep(1000);
  const floor = await countFrames(bare, SECONDS);
  await bare.close();

  const p = await openPage(t.browser, t.url + "?room=8&autoplay", { viewport: TABLET });
  await waitFirstFrame(p.page, { frames: 1 });
  await waitFrames(p.page, 150); // past the room's start pause: the built-in player plays
  const canvas = await p.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  const game = await countFrames(p.page, SECONDS);
  const over = p.lines.some((l) => /^autoplay: room 8 /.test(l.text));
  await p.page.close();
  if (canvas.join("x") !== "2360x1640") fail(`the canvas is ${canvas.join("x")}, not 2360x1640`);
  if (game.game < 1) fail("the game ran no frames while room 8 was played");
  noConsoleErrors(p);
  return (
    `room 8 at 2360x1640: ${game.game.toFixed(1)} frames a second (goal 60), the bare page ${floor.raf.toFixed(1)} ` +
    `(${(game.game / floor.raf).toFixed(2)}x); the game's frame in its loop ${game.median.toFixed(1)} ms median, ` +
    `${game.p95.toFixed(1)} ms at the 95th percentile${over ? " (the room ended within the count)" : ""}`
  );
});
