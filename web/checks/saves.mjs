// The saves in the browser's database: one tab owns them, as one game owns a
// data folder natively; the others play and keep nothing.
import { flatShare, launch, openPage } from "../browser.mjs";
import { fail, noConsoleErrors, savedSettings, sleep } from "../testkit.mjs";

export const checks = [];
const check = (name, run) => checks.push({ name, run });

const startsSaved = async (page) => (await savedSettings(page))?.ints?.appStartedNumber ?? 0;

// Until the database has n starts, for at most ms.
async function untilStarts(page, n, ms = 5000) {
  let got = 0;
  for (const t0 = Date.now(); Date.now() - t0 < ms; await sleep(100)) if ((got = await startsSaved(page)) === n) return got;
  return got;
}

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
