// The page asks the system whether less motion is wished for: the game starts
// calm then, and with its motion as designed otherwise.
import { openPage } from "../browser.mjs";
import { fail, noConsoleErrors } from "../testkit.mjs";

export const checks = [];
const check = (name, run) => checks.push({ name, run });

const CALM = /^settings: calm motion, as the system asks for less motion$/;

check("a system that asks for less motion starts the game calm, and its page keeps still", async (t) => {
  const calm = {};
  for (const value of ["reduce", "no-preference"]) {
    const p = await openPage(t.browser, t.url, { media: [{ name: "prefers-reduced-motion", value }] });
    await p.waitLine(/^appStartedNumber/, 60000); // Home is up: the settings were read before it
    calm[value] = p.lines.some((l) => CALM.test(l.text));
    // The page's own pictures, the loading house and the turning phone, keep still too.
    const moving = await p.page.evaluate(() =>
      ["#loading .house", "#turn .phone"].filter((s) => getComputedStyle(document.querySelector(s)).animationName !== "none"),
    );
    if (value === "reduce" && moving.length) fail(`asked for less motion, the page still moves ${moving.join(", ")}`);
    if (value !== "reduce" && moving.length < 2) fail(`not asked, the page's pictures keep still (${moving.join(", ")} move)`);
    await p.page.close();
    noConsoleErrors(p);
  }
  if (!calm.reduce) fail("asked for less motion, the game did not start calm");
  if (calm["no-preference"]) fail("not asked, the game started calm all the same");
  return "asked for less motion: calm from the start; not asked: the motion as designed";
});
