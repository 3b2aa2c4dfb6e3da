// The project's web server (web/serve.mjs) on a folder of its own: nothing
// through a link that leads out of it, the precompressed copies sent to a
// browser that takes them, validators and 304 answers, long caching only
// for names that carry their content's hash; and the web build's site as
// the build leaves it: every file the page names, hashed, compressed.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, readdirSync, rmSync, symlinkSync, utimesSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";

import { setting, startServer, temporaryDirectory } from "./harness.mjs";

// One request as a browser would send it, the path exactly as given; the
// answer's status, headers and body as sent (not decompressed).
function fetchRaw(url, target, { method = "GET", headers = {} } = {}) {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    const req = request({ hostname, port, path: target, method, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

function decoded(answer) {
  const encoding = answer.headers["content-encoding"];
  if (encoding === "br") return brotliDecompressSync(answer.body);
  if (encoding === "gzip") return gunzipSync(answer.body);
  return answer.body;
}

describe("the project's web server", () => {
  let work, served, outside, server;
  const page = Buffer.from("<!DOCTYPE html><p>the page, long enough to be worth compressing</p>\n".repeat(4));
  const script = Buffer.from("console.log('a script with its hash in its name');\n".repeat(8));
  const kHashed = "/app.0123456789abcdef.js";

  before(async () => {
    work = temporaryDirectory("serve");
    served = path.join(work, "site");
    outside = path.join(work, "outside");
    mkdirSync(path.join(served, "sub"), { recursive: true });
    mkdirSync(outside);
    writeFileSync(path.join(outside, "secret.txt"), "not for the web\n");
    writeFileSync(path.join(served, "index.html"), page);
    writeFileSync(path.join(served, "index.html.gz"), gzipSync(page));
    writeFileSync(path.join(served, "index.html.br"), brotliCompressSync(page));
    writeFileSync(path.join(served, kHashed.slice(1)), script);
    writeFileSync(path.join(served, kHashed.slice(1) + ".gz"), gzipSync(script));
    // A compressed copy that is a link out of the folder is no copy.
    symlinkSync(path.join(outside, "secret.txt"), path.join(served, kHashed.slice(1) + ".br"));
    writeFileSync(path.join(served, "plain.txt"), "plain\n");
    writeFileSync(path.join(served, "sub", "index.html"), "<p>sub</p>\n");
    symlinkSync("/etc/passwd", path.join(served, "passwd"));
    symlinkSync(outside, path.join(served, "out"));
    symlinkSync(path.join(served, "plain.txt"), path.join(served, "inside-link.txt"));
    server = await startServer(served);
  });

  after(() => {
    if (server) server.close();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it("serves only the files inside its folder, and never through a link that leads out", async () => {
    const cases = [
      { target: "/", status: 200, body: page },
      { target: "/plain.txt?x=1", status: 200, body: Buffer.from("plain\n") },
      { target: "/sub/", status: 200, body: Buffer.from("<p>sub</p>\n") },
      { target: "/inside-link.txt", status: 200, body: Buffer.from("plain\n") },
      { target: "/passwd", status: 404 },
      { target: "/out/secret.txt", status: 404 },
      { target: "/out/", status: 404 },
      { target: "/../outside/secret.txt", status: 404 },
      { target: "/%2e%2e/outside/secret.txt", status: 404 },
      { target: "/%2e%2e%2foutside%2fsecret.txt", status: 404 },
      { target: "/plain.txt%00", status: 404 },
      { target: "/%E0%A4%A", status: 404 },
      { target: "/missing", status: 404 },
      { target: "/plain.txt", method: "POST", status: 405 },
      { target: "/plain.txt", method: "DELETE", status: 405 },
    ];
    for (const c of cases) {
      const answer = await fetchRaw(server.url, c.target, { method: c.method });
      assert.equal(answer.status, c.status, `${c.method || "GET"} ${c.target}`);
      if (c.body) assert.deepEqual(decoded(answer), c.body, `${c.target}: its content`);
      assert.ok(!answer.body.includes("not for the web") && !answer.body.includes("root:"), `${c.target}: nothing from outside`);
    }
  });

  it("sends the precompressed copy that the browser takes, and says which", async () => {
    const cases = [
      { target: "/", accept: "gzip, deflate, br, zstd", encoding: "br" },
      { target: "/", accept: "gzip", encoding: "gzip" },
      { target: "/", accept: "br;q=0, gzip;q=0.5", encoding: "gzip" },
      { target: "/", accept: "*", encoding: "br" },
      { target: "/", accept: "identity", encoding: undefined },
      { target: "/", accept: undefined, encoding: undefined },
      { target: "/", accept: "br;q=0,gzip;q=0", encoding: undefined },
      // Its brotli copy leads out of the folder: gzip instead.
      { target: kHashed, accept: "gzip, br", encoding: "gzip", body: script },
      { target: "/plain.txt", accept: "gzip, br", encoding: undefined, vary: undefined, body: Buffer.from("plain\n") },
    ];
    for (const c of cases) {
      const headers = c.accept === undefined ? {} : { "Accept-Encoding": c.accept };
      const answer = await fetchRaw(server.url, c.target, { headers });
      const label = `${c.target} with ${c.accept}`;
      assert.equal(answer.status, 200, label);
      assert.equal(answer.headers["content-encoding"], c.encoding, label);
      assert.equal(answer.headers.vary, "vary" in c ? c.vary : "Accept-Encoding", `${label}: Vary`);
      assert.equal(Number(answer.headers["content-length"]), answer.body.length, `${label}: the length sent`);
      assert.deepEqual(decoded(answer), c.body || page, `${label}: the content`);
    }
    const head = await fetchRaw(server.url, "/", { method: "HEAD", headers: { "Accept-Encoding": "br" } });
    assert.equal(head.headers["content-encoding"], "br");
    assert.equal(head.body.length, 0, "HEAD sends no body");
  });

  it("answers 304 while the browser's copy is current, and lets hashed names be kept", async () => {
    const br = { "Accept-Encoding": "br" };
    const first = await fetchRaw(server.url, "/", { headers: br });
    const { etag } = first.headers;
    assert.match(etag, /^"[0-9a-f]+-[0-9a-f]+-br"$/);
    assert.equal(first.headers["cache-control"], "no-cache", "the page is asked after each time");
    const again = (headers) => fetchRaw(server.url, "/", { headers: { ...br, ...headers } });

    const unchanged = await again({ "If-None-Match": etag });
    assert.equal(unchanged.status, 304);
    assert.equal(unchanged.body.length, 0);
    assert.equal(unchanged.headers.etag, etag);
    assert.equal((await again({ "If-None-Match": `"other", W/${etag}` })).status, 304, "a list, a weak tag");
    assert.equal((await again({ "If-Modified-Since": first.headers["last-modified"] })).status, 304);
    // The gzip copy's tag is not the brotli copy's.
    const gzipTag = (await fetchRaw(server.url, "/", { headers: { "Accept-Encoding": "gzip" } })).headers.etag;
    assert.notEqual(gzipTag, etag);
    assert.equal((await again({ "If-None-Match": gzipTag })).status, 200);
    // An If-None-Match that does not match wins over a date that would.
    assert.equal((await again({ "If-None-Match": '"other"', "If-Modified-Since": first.headers["last-modified"] })).status, 200);

    // A new page: new validators, and the old ones get it whole.
    const later = new Date(Date.now() + 60000);
    utimesSync(path.join(served, "index.html.br"), later, later);
    const changed = await again({ "If-None-Match": etag });
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.etag, etag);
    assert.equal((await again({ "If-Modified-Since": first.headers["last-modified"] })).status, 200);

    const hashed = await fetchRaw(server.url, kHashed, { headers: { "Accept-Encoding": "gzip" } });
    assert.equal(hashed.headers["cache-control"], "public, max-age=31536000, immutable");
    assert.equal((await fetchRaw(server.url, "/plain.txt")).headers["cache-control"], "no-cache");
  });

  it("serves the web build's site: every file the page names hashed, compressed and kept for good", async () => {
    const site = setting("TW_WEB_SITE");
    const built = await startServer(site);
    try {
      const html = readFileSync(path.join(site, "index.html"), "utf8");
      const named = [...html.matchAll(/(?:src|href|data-program)="([^"]+)"/g)].map((m) => m[1]);
      assert.ok(named.some((n) => n.endsWith(".wasm")), "the page names the program's .wasm");
      for (const name of named) {
        assert.match(name, /^[a-z-]+\.[0-9a-f]{16}\.(js|css|wasm|svg)$/, `${name}: a hashed name`);
        const answer = await fetchRaw(built.url, "/" + name, { headers: { "Accept-Encoding": "gzip, deflate, br" } });
        assert.equal(answer.status, 200, name);
        assert.equal(answer.headers["content-encoding"], "br", name);
        assert.equal(answer.headers["cache-control"], "public, max-age=31536000, immutable", name);
        assert.deepEqual(decoded(answer), readFileSync(path.join(site, name)), `${name}: its content`);
      }
      const pageAnswer = await fetchRaw(built.url, "/", { headers: { "Accept-Encoding": "gzip" } });
      assert.equal(pageAnswer.headers["content-encoding"], "gzip");
      assert.equal(pageAnswer.headers["cache-control"], "no-cache");
      // Nothing else: no file of an earlier build is left.
      const files = new Set(["index.html", ...named]);
      for (const name of readdirSync(site))
        assert.ok(files.has(name.replace(/\.(gz|br)$/, "")), `${name}: a file of the page or a copy of one`);
    } finally {
      built.close();
    }
  });
});
