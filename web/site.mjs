// Puts the page and the program together into the site a web server serves:
//   node web/site.mjs OUT PAGE FILE...
// Every FILE is copied into OUT under a name that carries its content's hash
// (talerwerk.js becomes talerwerk.0123456789abcdef.js), so that a server may
// let browsers keep it for good; PAGE (index.html) keeps its name, and each
// attribute in it that names one of the files by its plain name names the
// copy instead. Beside each file a gzip (.gz) and a brotli (.br) copy are
// kept when they are smaller, for a server that sends precompressed bytes.
// Whatever else OUT holds from an earlier build is removed.
import { createHash } from "node:crypto";
import { readFileSync, readdirSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import path from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [out, page, ...files] = process.argv.slice(2);
if (!out || !page) {
  console.error("usage: node site.mjs OUT PAGE FILE...");
  process.exit(2);
}

// A name with its content's hash: sixteen hex digits before the extension.
function hashedName(file, bytes) {
  const hash = createHash("sha256").update(bytes).digest("hex").slice(0, 16);
  const ext = path.extname(file);
  return `${path.basename(file, ext)}.${hash}${ext}`;
}

const written = new Set();
function write(name, bytes) {
  writeFileSync(path.join(out, name), bytes);
  written.add(name);
  const variants = [
    [".gz", gzipSync(bytes, { level: 9 })],
    [
      ".br",
      brotliCompressSync(bytes, {
        params: {
          [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
          [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
      }),
    ],
  ];
  for (const [suffix, packed] of variants) {
    if (packed.length >= bytes.length) continue;
    writeFileSync(path.join(out, name + suffix), packed);
    written.add(name + suffix);
  }
}

mkdirSync(out, { recursive: true });
const renamed = new Map();
for (const file of files) {
  const bytes = readFileSync(file);
  const name = hashedName(file, bytes);
  renamed.set(path.basename(file), name);
  write(name, bytes);
}

let html = readFileSync(page, "utf8");
const unknown = [];
html = html.replace(/\b((?:src|href|data-[a-z-]+)=")([^"]*)"/g, (whole, attribute, value) => {
  if (renamed.has(value)) return `${attribute}${renamed.get(value)}"`;
  if (!/^[a-z]+:|^#/i.test(value) && /\.(js|css|wasm|svg|png)$/i.test(value)) unknown.push(value);
  return whole;
});
if (unknown.length > 0) {
  console.error(`site.mjs: ${page} names files that the site does not hold: ${unknown.join(", ")}`);
  process.exit(1);
}
write(path.basename(page), Buffer.from(html, "utf8"));

for (const name of readdirSync(out)) if (!written.has(name)) rmSync(path.join(out, name), { recursive: true, force: true });
