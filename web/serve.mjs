// A small static file server for the web build, on localhost only.
//   node web/serve.mjs [DIR] [PORT]   (defaults: build/web, a free port)
// For the tests, what it returns can also serve another folder (setRoot), drop
// every connection as a network that is off would (offline = true), and cut a
// file short after some bytes as a connection lost half way would
// (cut = { "index.data": bytes }).
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
};

export function serve(dir, port = 0) {
  let root = resolve(dir);
  const control = { offline: false, cut: {}, setRoot: (d) => (root = resolve(d)) };
  const server = createServer((req, res) => {
    if (control.offline) {
      req.socket.destroy();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    // Nothing outside the served folder, whatever the request says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let st;
    try {
      st = statSync(file);
    } catch {
      st = null;
    }
    if (!st || !st.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    res.writeHead(200, {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": st.size,
      "Cache-Control": "no-store",
    });
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    const cut = control.cut[path.replace(/^\//, "")];
    if (cut !== undefined) {
      // The promised length, then part of it, then the connection is gone.
      createReadStream(file, { start: 0, end: Math.max(0, cut - 1) })
        .on("end", () => setTimeout(() => res.destroy(), 50))
        .pipe(res, { end: false });
      return;
    }
    createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      const { port: p } = server.address();
      const close = () =>
        new Promise((done) => {
          server.close(done);
          server.closeAllConnections?.();
        });
      ok(Object.assign(control, { url: `http://127.0.0.1:${p}/`, close }));
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || "build/web";
  const { url } = await serve(dir, Number(process.argv[3] || 0));
  console.log(`serving ${dir} at ${url}`);
}
