// The static web server for the web build, on this machine:
//   node web/serve.mjs DIR [PORT]
// serves the files of DIR on 127.0.0.1 only (PORT 0 picks a free one; 8080
// when left out) and prints the address on its first line. Only GET and
// HEAD, and only files whose real path lies inside DIR: a link that leads
// out of it is not followed.
//
// What the site's build leaves beside a file, FILE.br and FILE.gz, is sent
// instead to a browser that accepts it (with Content-Encoding, and Vary so
// that caches keep the copies apart). Every answer carries an ETag and a
// Last-Modified date, and a request that names them gets 304 while the
// file is unchanged. A file whose name carries its content's hash
// (talerwerk.0123456789abcdef.js) never changes under that name and may be
// kept for a year without asking again; everything else, the page above
// all, is asked after each time.
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".data": "application/octet-stream",
  ".gz": "application/gzip",
  ".br": "application/octet-stream",
};

// The precompressed copies, in the order they are preferred.
const kEncodings = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

const kHashedName = /\.[0-9a-f]{16}\.[A-Za-z0-9]+$/;
const kForever = "public, max-age=31536000, immutable";

const [root, portText = "8080"] = process.argv.slice(2);
if (!root) {
  console.error("usage: node serve.mjs DIR [PORT]");
  process.exit(2);
}
const port = Number(portText);
if (!/^\d+$/.test(portText) || port > 65535) {
  console.error(`serve.mjs: not a port: ${portText}`);
  process.exit(2);
}
let base;
try {
  base = await fs.realpath(root);
  if (!(await fs.stat(base)).isDirectory()) throw new Error("not a directory");
} catch (error) {
  console.error(`serve.mjs: ${root}: ${error.code === "ENOENT" ? "no such directory" : error.message}`);
  process.exit(2);
}

const inside = (file) => file === base || file.startsWith(base + path.sep);

// The regular file at `file` (a path inside DIR as named), by its real
// path, if that lies inside DIR; null otherwise.
async function regularFile(file) {
  try {
    const real = await fs.realpath(file);
    if (!inside(real)) return null;
    const stat = await fs.stat(real);
    return stat.isFile() ? { file: real, stat } : null;
  } catch {
    return null;
  }
}

// The file that a URL path names, and what it is served as.
async function fileFor(urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes("\0")) return null;
  let named = path.resolve(base, "." + path.posix.normalize("/" + decoded));
  if (!inside(named)) return null;
  try {
    if ((await fs.stat(named)).isDirectory()) named = path.join(named, "index.html");
  } catch {
    return null;
  }
  const found = await regularFile(named);
  return found && { ...found, named };
}

// The content codings that an Accept-Encoding header accepts (q above 0).
function acceptedEncodings(header) {
  const accepted = new Map();
  for (const part of (header || "").split(",")) {
    const [coding, ...parameters] = part.trim().toLowerCase().split(";");
    if (!coding) continue;
    let q = 1;
    for (const p of parameters) {
      const m = /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(p);
      if (m) q = Number(m[1]);
    }
    accepted.set(coding, q);
  }
  const accepts = (name) => (accepted.has(name) ? accepted.get(name) > 0 : (accepted.get("*") ?? 0) > 0);
  return accepts;
}

const etagOf = (stat, encoding) =>
  `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;

// Whether the browser's copy, as its validators describe it, is current.
function unchanged(request, etag, stat) {
  const match = request.headers["if-none-match"];
  if (match !== undefined) {
    return match
      .split(",")
      .map((tag) => tag.trim().replace(/^W\//, ""))
      .some((tag) => tag === "*" || tag === etag);
  }
  const since = Date.parse(request.headers["if-modified-since"] || "");
  return Number.isFinite(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since;
}

const server = createServer(async (request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  let url;
  try {
    url = new URL(request.url, "http://localhost");
  } catch {
    response.writeHead(400, { "Content-Type": "text/plain; charset=utf-8" }).end("bad request\n");
    return;
  }
  const found = await fileFor(url.pathname);
  if (!found) {
    response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
    return;
  }

  // The copy to send: a precompressed one the browser takes, or the file.
  const accepts = acceptedEncodings(request.headers["accept-encoding"]);
  let sent = found;
  let encoding = null;
  let varies = false;
  for (const e of kEncodings) {
    const copy = await regularFile(found.named + e.suffix);
    if (!copy) continue;
    varies = true;
    if (!encoding && accepts(e.name)) {
      sent = copy;
      encoding = e.name;
    }
  }

  const etag = etagOf(sent.stat, encoding);
  const headers = {
    ETag: etag,
    "Last-Modified": sent.stat.mtime.toUTCString(),
    "Cache-Control": kHashedName.test(path.basename(found.named)) ? kForever : "no-cache",
    "X-Content-Type-Options": "nosniff",
  };
  if (varies) headers.Vary = "Accept-Encoding";
  if (unchanged(request, etag, sent.stat)) {
    response.writeHead(304, headers).end();
    return;
  }
  headers["Content-Type"] = kTypes[path.extname(found.named).toLowerCase()] || "application/octet-stream";
  headers["Content-Length"] = sent.stat.size;
  if (encoding) headers["Content-Encoding"] = encoding;
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  createReadStream(sent.file)
    .on("error", () => response.destroy())
    .pipe(response);
});

server.on("error", (error) => {
  console.error(`serve.mjs: ${error.message}`);
  process.exit(1);
});
server.listen(port, "127.0.0.1", () => {
  console.log(`Serving ${base} at http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ["SIGINT", "SIGTERM"])
  process.on(signal, () => {
    server.close(() => process.exit(0));
    // Connections kept open between requests would hold the close back.
    server.closeAllConnections();
  });
