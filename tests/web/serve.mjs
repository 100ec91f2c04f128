// A small static file server for the browser build: `node serve.mjs DIR [PORT]`.
// Also imported by the checks, which serve the build on a free port. Files go gzipped to
// a browser that takes it, and a file the browser has already is answered "unchanged".
import {createServer} from "node:http";
import {readFile, stat} from "node:fs/promises";
import {gzipSync} from "node:zlib";
import {extname, join, normalize, resolve, sep} from "node:path";
import {pathToFileURL} from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".png": "image/png", ".css": "text/css", ".webmanifest": "application/manifest+json",
};

// The build's own FILE.gz when it is as new as FILE, else gzipped here.
async function gzipped(file, info, body) {
  try {
    const packedInfo = await stat(file + ".gz");
    if (packedInfo.mtimeMs >= info.mtimeMs) return await readFile(file + ".gz");
  } catch {
  }
  return gzipSync(body, {level: 6});
}

export function serve(dir, port = 0) {
  const root = resolve(dir);
  const packed = new Map();  // gzipped bodies by file and version
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    if (file !== root && !file.startsWith(root + sep)) {  // no way out of the folder
      res.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      // Asked again each time, answered "unchanged" when it is: a second visit loads nothing.
      const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = {"Content-Type": types[extname(file)] || "application/octet-stream",
                       "Cache-Control": "no-cache", "ETag": tag, "Vary": "Accept-Encoding"};
      if (req.headers["if-none-match"] === tag) {
        res.writeHead(304, headers).end();
        return;
      }
      let body = await readFile(file);
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && body.length > 1024) {
        const key = file + tag;
        if (!packed.has(key)) packed.set(key, await gzipped(file, info, body));
        body = packed.get(key);
        headers["Content-Encoding"] = "gzip";
      }
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404).end("not found");
    }
  });
  return new Promise((ok) => server.listen(port, "127.0.0.1", () => ok(server)));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const dir = process.argv[2] || "build-web";
  const server = await serve(dir, Number(process.argv[3] || 8080));
  console.log(`serving ${dir} at http://127.0.0.1:${server.address().port}/`);
}
