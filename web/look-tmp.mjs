import { launch, openPage } from "./browser.mjs";
import { serve } from "./serve.mjs";
import { writeFileSync } from "node:fs";
const s = await serve("build/web-floor");
const { browser, close } = await launch();
try {
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on("request", r => { if (r.url().endsWith(".wasm")) setTimeout(() => r.continue(), 3000); else r.continue(); });
  page.goto(s.url).catch(()=>{});
  await new Promise(r => setTimeout(r, 1000));
  await page.evaluate(() => { document.getElementById("fill").style.width = "55%"; });
  await new Promise(r => setTimeout(r, 300));
  writeFileSync("/tmp/look-loading.png", await page.screenshot());
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await new Promise(r => setTimeout(r, 900));
  writeFileSync("/tmp/look-turn.png", await page.screenshot());
} finally { await close(); await s.close(); }
