// A link is anyone's to write: one that names a file or a folder leaves the
// saves as they were, byte for byte.
import { openPage } from "../browser.mjs";
import { fail, sleep } from "../testkit.mjs";

export const checks = [];

// Every file of the page's saves folder, byte for byte, as the browser's database keeps it.
const savedFiles = (page) =>
  page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open("/saves");
        open.onerror = () => reject(new Error(String(open.error)));
        open.onsuccess = () => {
          const db = open.result;
          const files = {};
          if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(files);
          const tx = db.transaction("FILE_DATA", "readonly");
          const cursor = tx.objectStore("FILE_DATA").openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) return;
            const data = c.value.contents;
            files[c.key] = data ? Array.from(new Uint8Array(data.buffer, data.byteOffset, data.byteLength)).join(",") : "folder";
            c.continue();
          };
          tx.oncomplete = () => {
            db.close();
            resolve(files);
          };
        };
      }),
  );

const QUERIES = [
  "log=/saves/settings.json",
  "dump-state=/saves/settings.json",
  "record=/saves/settings.json",
  "screenshot=/saves/settings.json",
  "script=/saves/settings.json",
  "replay=/saves/settings.json",
  "data-dir=/saves/elsewhere",
  "assets=/saves",
];

checks.push({
  name: "a link naming a file leaves the saves byte for byte as they were",
  run: async (t) => {
    // A visit that saves: the splash counts the start, the end of the run writes it.
    const first = await openPage(t.browser, t.url + "?frames=30");
    await sleep(3000);
    const before = await savedFiles(first.page);
    await first.page.close();
    if (!before["/saves/settings.json"]) fail("the first visit saved nothing to compare with");
    for (const q of QUERIES) {
      const p = await openPage(t.browser, `${t.url}?${q}&scene=Demo&frames=5`);
      await p.waitLine(/^page: ignoring|^tidy-rooms:/, 20000).catch(() => null);
      await sleep(2500); // the game ends; any save would reach the database now
      const after = await savedFiles(p.page);
      await p.page.close();
      const names = [...new Set([...Object.keys(before), ...Object.keys(after)])];
      const changed = names.filter((k) => before[k] !== after[k]);
      if (changed.length) fail(`?${q} changed ${changed.join(", ")}`);
      if (!p.lines.some((l) => /^page: ignoring/.test(l.text))) fail(`?${q}: no "page: ignoring" line`);
    }
    return `${QUERIES.length} links, ${Object.keys(before).length} saved file(s) unchanged`;
  },
});
