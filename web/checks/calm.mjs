// The page asks the system whether less motion is wished for: the game starts
// calm then, and with its motion as designed otherwise.
import { openPage } from "../browser.mjs";
import { fail, noConsoleErrors } from "../testkit.mjs";

export const checks = [];
const check = (name, run) => checks.push({ name, run });

const CALM = /^settings: calm motion, as the system asks for less motion$/;

check("a system that asks for less motion starts the game calm", async (t) => {
  const calm = {};
  for (const value of ["reduce", "no-preference"]) {
    const p = await openPage(t.browser, t.url, { media: [{ name: "prefers-reduced-motion", value }] });
    await p.waitLine(/^appStartedNumber/, 60000); // Home is up: the settings were read before it
    calm[value] = p.lines.some((l) => CALM.test(l.text));
    await p.page.close();
    noConsoleErrors(p);
  }
  if (!calm.reduce) fail("asked for less motion, the game did not start calm");
  if (calm["no-preference"]) fail("not asked, the game started calm all the same");
  return "asked for less motion: calm from the start; not asked: the motion as designed";
});
