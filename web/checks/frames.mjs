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

// Animation frames from a touch on bare wall to the game's next step, which
// takes the touch in, and whether an animation frame ran that step. Counted from
// the touch's arrival in the page, so a timer's step before it is not the answer.
async function framesToStep(page, cdp, type) {
  await page.evaluate((name) => {
    window.__answer = { armed: null, at: null };
    const arrived = () => {
      window.__answer.armed = window.__tidy.frames;
    };
    window.addEventListener(name, arrived, { capture: true, once: true });
  }, type.toLowerCase());
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: type === "touchEnd" ? [] : [{ x: 330, y: 260, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
  await page.waitForFunction(() => window.__answer.at !== null, { timeout: 10000, polling: 10 });
  return page.evaluate(() => ({ frames: window.__answer.at - window.__answer.armed, inFrame: window.__answer.inFrame }));
}

// Counts the game's steps and draw calls, and marks the first step once armed.
const stepWatch = () => {
  window.__draws = 0;
  window.__steps = 0;
  window.__timerSteps = 0;
  // Which of the game's steps an animation frame runs, and which a timer.
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) =>
    raf((time) => {
      window.__inFrame = true;
      try {
        cb(time);
      } finally {
        window.__inFrame = false;
      }
    });
  window.Module.postMainLoop = () => {
    window.__steps++;
    if (!window.__inFrame) window.__timerSteps++;
    if (window.__answer && window.__answer.armed !== null && window.__answer.at === null) {
      window.__answer.at = window.__tidy.frames;
      window.__answer.inFrame = !!window.__inFrame;
    }
  };
  for (const proto of [window.WebGLRenderingContext?.prototype, window.WebGL2RenderingContext?.prototype]) {
    if (!proto) continue;
    for (const name of ["drawArrays", "drawElements"]) {
      const orig = proto[name];
      proto[name] = function (...a) {
        window.__draws++;
        return orig.apply(this, a);
      };
    }
  }
};

// The game's steps and draw calls over `ms` of a page that runs stepWatch.
async function stepCounts(page, ms) {
  const now = () => page.evaluate(() => [window.__draws, window.__steps, window.__timerSteps, window.__tidy.frames]);
  const a = await now();
  await sleep(ms);
  const b = await now();
  return { draws: b[0] - a[0], steps: b[1] - a[1], timer: b[2] - a[2], frames: b[3] - a[3] };
}

check("a still room steps on a timer and draws only its clock, yet takes a touch in at the next animation frame", async (t) => {
  const p = await openPage(t.browser, t.url + "?room=1");
  await waitFirstFrame(p.page, { frames: 1 });
  await p.page.evaluate(stepWatch);
  await waitFrames(p.page, 240); // the room's start is over: only the clock changes
  const cdp = await p.page.createCDPSession();
  const idle = await stepCounts(p.page, 2000);
  const still = await framesToStep(p.page, cdp, "touchStart");
  const awake = await framesToStep(p.page, cdp, "touchEnd"); // the loop on animation frames again
  await p.page.close();
  if (idle.draws > 3 * 8) fail(`the still room made ${idle.draws} draw calls in two seconds`);
  if (idle.timer === 0) fail(`the still room stepped ${idle.steps} times in ${idle.frames} animation frames, none on its timer`);
  // The clock's ticks are drawn on the timer: they do not wake the animation frames.
  if (idle.steps - idle.timer > 4) fail(`the still room took ${idle.steps - idle.timer} steps at animation frames in two seconds`);
  if (!still.inFrame) fail("the touch on the still room was taken in by a step of the timer, not at the next animation frame");
  if (still.frames > awake.frames + 1)
    fail(`a touch on the still room reached the game ${still.frames} animation frames later, on a running loop ${awake.frames}`);
  noConsoleErrors(p);
  return (
    `two seconds of the still room: ${idle.steps} steps (${idle.timer} on its timer) in ${idle.frames} animation frames, ` +
    `${idle.draws} draw calls; a touch reached the game at an animation frame ${still.frames} later, as on a running loop ` +
    `(${awake.frames} there)`
  );
});

check("the map, where the arrow bobs on its own, steps at every animation frame, never on the still screen's timer", async (t) => {
  const p = await openPage(t.browser, t.url + "?scene=Map");
  await waitFirstFrame(p.page, { frames: 1 });
  await p.page.evaluate(stepWatch);
  await waitFrames(p.page, 120);
  const moving = await stepCounts(p.page, 2000);
  await p.page.close();
  if (moving.timer > 2) fail(`the map took ${moving.timer} of its ${moving.steps} steps on the timer in two seconds`);
  if (moving.steps < moving.frames / 2) fail(`the map stepped ${moving.steps} times in ${moving.frames} animation frames`);
  noConsoleErrors(p);
  return `two seconds of the map: ${moving.steps} steps (${moving.timer} on the timer) in ${moving.frames} animation frames, ${moving.draws} draw calls`;
});
