// The saves in the browser's database: one tab owns them, as one game owns a
// data folder natively; the others play and keep nothing.
import { flatShare, launch, openPage } from "../browser.mjs";
import { H, W, fail, noConsoleErrors, savedSettings, sleep, tap, until, waitFrames } from "../testkit.mjs";

export const checks = [];
const check = (name, run) => checks.push({ name, run });

const startsSaved = async (page) => (await savedSettings(page))?.ints?.appStartedNumber ?? 0;

// Until the database has n starts, for at most ms.
const untilStarts = (page, n, ms = 15000) => until(() => startsSaved(page), (got) => got === n, { ms });

const NOT_KEPT = /will not be kept/;

check("two tabs: the second plays, says once it keeps nothing and never writes; once the first closes the next start owns the saves", async (t) => {
  const b = await launch();
  try {
    const url = t.url;
    const one = await openPage(b.browser, url);
    await one.waitLine(/^appStartedNumber/, 60000);
    // Written while the game runs on, not at its end.
    if ((await untilStarts(one.page, 1)) !== 1) fail("the first tab's start never reached the browser's database");

    const two = await openPage(b.browser, url);
    await two.waitLine(/^appStartedNumber/, 60000);
    await sleep(2500); // more than the store's second between saves
    const png = await two.page.screenshot({ type: "png" });
    const shown = await flatShare(two.page, png);
    const said = two.lines.filter((l) => NOT_KEPT.test(l.text));
    if (said.length !== 1) fail(`the second tab said ${said.length} times that it keeps nothing`);
    if (one.lines.some((l) => NOT_KEPT.test(l.text))) fail("the first tab says it keeps nothing");
    if (shown > 0.6) fail("the second tab shows nothing");
    if ((await startsSaved(two.page)) !== 1) fail("the second tab wrote its start into the saves");

    await one.page.close();
    const three = await openPage(b.browser, url);
    await three.waitLine(/^appStartedNumber/, 60000);
    const starts = await untilStarts(three.page, 2);
    if (three.lines.some((l) => NOT_KEPT.test(l.text))) fail("the start after the owner closed does not own the saves");
    if (starts !== 2) fail(`after the owner closed, the next start left ${starts} starts saved`);
    await two.page.close();
    await three.page.close();
    for (const p of [one, two, three]) noConsoleErrors(p);
    return `second tab: "${said[0].text}"; the start after the owner closed saved start ${starts}`;
  } finally {
    await b.close();
  }
});

// Home's sound button (6.6, 4.3 in a 10-unit-high view), as a 1280x720 page puts it.
const SOUND_BUTTON = { x: W / 2 + 6.6 * (H / 10), y: H / 2 - 4.3 * (H / 10) };
const soundSaved = async (page) => (await savedSettings(page))?.ints?.SoundOn;

const untilSound = (page, want, ms = 15000) => until(() => soundSaved(page), (got) => got === want, { ms });

// The store writes at most once a second; what changed since waits for the next
// frame after that, which a hidden or closed page never gets. So a change made
// just after a save reaches the browser's database only by the page's own save
// as it goes.
check("a change made just before the page is hidden, or closed, reaches the browser's database", async (t) => {
  const seen = [];
  for (const how of ["hidden: another tab in front", "closed"]) {
    const b = await launch();
    try {
      const p = await openPage(b.browser, t.url);
      await p.waitLine(/^appStartedNumber/, 60000);
      if ((await untilStarts(p.page, 1)) !== 1) fail(`${how}: the start never reached the database`);
      await waitFrames(p.page, 30);
      await sleep(1200); // the next change is saved at once
      const cdp = await p.page.createCDPSession();
      await tap(p.page, SOUND_BUTTON, cdp);
      if ((await untilSound(p.page, 0)) !== 0) fail(`${how}: the sound switched off never reached the database`);
      // On again, within the second: not saved yet. Gone only once the game has it.
      const onLines = () => p.lines.filter((l) => /^Sound on here:1/.test(l.text)).length;
      const before = onLines();
      await tap(p.page, SOUND_BUTTON, cdp);
      if ((await until(onLines, (n) => n !== before, { every: 20 })) === before) fail(`${how}: the second tap did not switch the sound on`);
      let other;
      if (how.startsWith("hidden")) {
        other = await b.browser.newPage();
        await other.goto(t.url + "icon-192.png");
        await other.bringToFront();
        const state = await p.page.evaluate(() => document.visibilityState);
        if (state !== "hidden") fail(`${how}: the page behind is ${state}`);
      } else {
        await p.page.close();
        other = await b.browser.newPage();
        await other.goto(t.url + "icon-192.png");
      }
      // A loaded machine may take a while to finish the write; a page that never
      // saved as it went never gets there.
      const got = await untilSound(other, 1, 8000);
      if (got !== 1) fail(`${how}: the database has SoundOn ${got}, not the 1 the page had as it went`);
      noConsoleErrors(p);
      seen.push(`${how}: SoundOn 1 saved`);
    } finally {
      await b.close();
    }
  }
  return seen.join("; ");
});
