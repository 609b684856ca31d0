// On a tablet: sound back after the system suspends it, storage asked to be
// kept, one touch one press, a sharp picture at the screen's pixel ratio, and
// nothing under a notch or rounded corner.
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { flatShare, imageDifference, openPage, waitFirstFrame } from "../browser.mjs";
import { H, W, describe, fail, nativeShot, noConsoleErrors, shots, sleep, tap, until, waitFrames, within } from "../testkit.mjs";

export const checks = [];
const check = (name, run) => checks.push({ name, run });

const audioState = (page) => page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? "none");
// The context starts or resumes when the browser gets round to it: its state once
// it is `want`, or as it is after a few seconds.
const audioStateSoon = (page, want) => until(() => audioState(page), (state) => state === want, { every: 50 });

// Counts what reaches the page of each kind of input, from before its scripts run.
const countInput = () => {
  window.__input = {};
  for (const type of ["touchstart", "touchend", "mousedown", "mouseup", "click", "pointerdown"])
    window.addEventListener(type, () => (window.__input[type] = (window.__input[type] || 0) + 1), { capture: true });
};

check("a tap is one press, never also a mouse click; it asks to keep the saves; sound suspended by the system comes back with the next tap", async (t) => {
  const p = await openPage(t.browser, t.url);
  await p.page.evaluate(countInput);
  await p.waitLine(/^appStartedNumber/, 60000);
  await waitFrames(p.page, 30);
  const cdp = await p.page.createCDPSession();
  // A corner of Home with nothing on it: the tap wakes the sound and nothing else.
  await tap(p.page, { x: 40, y: H - 40 }, cdp);
  const kept = await p.waitLine(/^saves: persistent storage (granted|not granted)/, 5000);
  await waitFrames(p.page, 10);
  const input = await p.page.evaluate(() => window.__input);
  if (input.touchstart !== 1 || input.touchend !== 1) fail(`one tap gave ${JSON.stringify(input)}`);
  if (input.mousedown || input.mouseup || input.click) fail(`a tap also gave mouse events: ${JSON.stringify(input)}`);
  const first = await audioStateSoon(p.page, "running");
  if (first !== "running") fail(`after the first tap the sound is ${first}`);

  // The tablet locked and unlocked: the system suspends the context behind the game's back.
  await p.page.evaluate(() => window.Module.SDL2.audioContext.suspend());
  await sleep(500);
  const meanwhile = await audioState(p.page);
  if (meanwhile !== "suspended") fail(`the suspended context is ${meanwhile} before any touch`);
  await tap(p.page, { x: 40, y: H - 40 }, cdp);
  await waitFrames(p.page, 10);
  const back = await audioStateSoon(p.page, "running");
  const line = p.lines.findLast((l) => /^audio: sound on after a touch \(it was suspended\)/.test(l.text));
  await p.page.close();
  if (back !== "running") fail(`after the tap the sound is ${back}`);
  if (!line) fail("no log line of the sound coming back");
  noConsoleErrors(p);
  return `"${kept}"; one tap: ${JSON.stringify(input)}; suspended, then "${line.text}"`;
});

// Finer than the other comparisons: an upscaled picture would show here. The
// room's clock runs on while the page starts, so it is left out.
const SHARP_LIKE = { mean: 1, worst: 30 };
const CLOCK = { x0: 0.42, y0: 0, x1: 0.58, y1: 0.1 };

check("at a pixel ratio of 2 (1180x820) the canvas has twice the pixels and room 8 is the native picture at that size; 3 is held to 2", async (t) => {
  const [w, h] = [1180, 820];
  const results = [];
  for (const ratio of [2, 3]) {
    const p = await openPage(t.browser, t.url + "?room=8", { viewport: { width: w, height: h, deviceScaleFactor: ratio } });
    await waitFirstFrame(p.page, { frames: 1 });
    await waitFrames(p.page, 120);
    const canvas = await p.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    const want = [w * 2, h * 2];
    if (canvas.join() !== want.join()) fail(`at ratio ${ratio} the canvas is ${canvas.join("x")}, not ${want.join("x")}`);
    if (ratio === 2) {
      const png = await p.page.screenshot({ type: "png" });
      writeFileSync(join(shots, "web-room8-ratio2.png"), png);
      const native = nativeShot("room8-2360x1640", ["--room", "8", "--at", "2"], { width: want[0], height: want[1] });
      const diff = await imageDifference(p.page, png, native, 590, 410, [CLOCK]);
      // The same room drawn at half the size and blown up: what a blurred page would be.
      const small = nativeShot("room8-1180x820", ["--room", "8", "--at", "2"], { width: w, height: h });
      const blurred = await imageDifference(p.page, small, native, 590, 410, [CLOCK]);
      if (!within(diff, SHARP_LIKE)) fail(`${describe(diff)} from the native 2360x1640 room 8 (allowed ${SHARP_LIKE.mean}, ${SHARP_LIKE.worst})`);
      results.push(`${canvas.join("x")}, ${describe(diff)} from the native 2360x1640 (the native 1180x820 blown up ${describe(blurred)})`);
    } else {
      results.push(`ratio 3: ${canvas.join("x")}`);
    }
    await p.page.close();
    noConsoleErrors(p);
  }
  return results.join("; ");
});

check("a notch and rounded corners: the game keeps inside the safe area, and its play button still opens the map", async (t) => {
  const insets = { top: 0, left: 48, right: 48, bottom: 20 };
  const p = await openPage(t.browser, t.url);
  const cdp = await p.page.createCDPSession();
  let how = "the browser's safe-area insets";
  try {
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
  } catch {
    // An older Chromium: the page's own variables, which the insets feed.
    how = "the page's inset variables";
    await p.page.evaluate((i) => {
      for (const [k, v] of Object.entries(i)) document.documentElement.style.setProperty(`--safe-${k}`, `${v}px`);
    }, insets);
  }
  await p.waitLine(/^appStartedNumber/, 60000);
  await waitFrames(p.page, 90);
  const rect = await p.page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, right: innerWidth - r.right, bottom: innerHeight - r.bottom };
  });
  for (const k of Object.keys(insets))
    if (Math.abs(rect[k] - insets[k]) > 0.5) fail(`the canvas is ${JSON.stringify(rect)} from the edges, the insets ${JSON.stringify(insets)}`);
  const png = await p.page.screenshot({ type: "png" });
  writeFileSync(join(shots, "web-home-notch.png"), png);
  if ((await flatShare(p.page, png)) > 0.6) fail("nothing drawn inside the safe area");
  // Home's play button where the smaller screen puts it.
  const inner = { w: W - insets.left - insets.right, h: H - insets.top - insets.bottom };
  const play = { x: insets.left + inner.w / 2, y: insets.top + inner.h / 2 + 1.6 * (inner.h / 10) };
  let map = null;
  for (let tries = 0; tries < 3 && !map; tries++) {
    await tap(p.page, play, cdp);
    map = await p.waitLine(/^last level is/, 5000).catch(() => null);
  }
  await p.page.close();
  if (!map) fail("the play button did not open the map inside the safe area");
  noConsoleErrors(p);
  return `canvas inset ${JSON.stringify(rect)} by ${how}; "${map}"`;
});
