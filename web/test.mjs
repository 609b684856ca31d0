// The web build (build/web) served on localhost and played in headless Chromium.
//   node web/test.mjs [WORD...]   (make web-test; with words, only the checks whose name has one)
// Each file of web/checks/ exports `checks`, a list of { name, run(t) }: run gets
// t = { browser, url, server } (one browser for all, the build served at url),
// throws to fail and may return a line of detail. A check that needs a browser
// of its own (another profile, a killed one) launches it with launch() of
// browser.mjs. Files run in name order, checks in their file's order.
// Screenshots, the browser's and the native game's, go to build/web-test/.
import { existsSync, mkdirSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { launch } from "./browser.mjs";
import { serve } from "./serve.mjs";
import { H, W, root, shots, web } from "./testkit.mjs";

for (const f of ["index.html", "index.js", "index.wasm", "index.data"]) {
  if (!existsSync(join(web, f))) {
    console.error(`web-test: ${join(web, f)} is missing (run make web)`);
    process.exit(1);
  }
}
mkdirSync(shots, { recursive: true });

const folder = join(root, "web/checks");
const all = [];
for (const file of readdirSync(folder).filter((f) => f.endsWith(".mjs")).sort()) {
  const mod = await import(pathToFileURL(join(folder, file)).href);
  for (const c of mod.checks || []) all.push({ ...c, file });
}
const words = process.argv.slice(2).map((w) => w.toLowerCase());
const chosen = words.length ? all.filter((c) => words.some((w) => c.name.toLowerCase().includes(w))) : all;

const results = [];
const server = await serve(web);
const { browser, close } = await launch({ width: W, height: H });
const began = Date.now();
try {
  for (const c of chosen) {
    const t0 = Date.now();
    let r;
    try {
      const detail = await c.run({ browser, url: server.url, server });
      r = { name: c.name, ok: true, detail: detail || "" };
    } catch (e) {
      r = { name: c.name, ok: false, detail: e.message };
    }
    r.ms = Date.now() - t0;
    results.push(r);
    console.log(`web-test: ${r.ok ? "ok  " : "FAIL"} ${r.name} (${(r.ms / 1000).toFixed(1)} s)${r.detail ? ": " + r.detail : ""}`);
  }
} finally {
  await close();
  await server.close();
}

const failed = results.filter((r) => !r.ok);
console.log(
  `web-test: ${results.length - failed.length} of ${results.length} checks passed in ${((Date.now() - began) / 1000).toFixed(0)} s; screenshots in ${shots}`,
);
for (const r of failed) console.log(`web-test: FAILED ${r.name}: ${r.detail}`);
process.exit(failed.length || !results.length ? 1 : 0);
