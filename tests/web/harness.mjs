// What the browser tests share: the page served on loopback, headless
// Chromium with a fresh profile, the game's page driven key by key, its
// canvas read exactly, and the headless programs that give the pictures
// and records to compare with.
//
// The environment names the build: TW_WEB_SITE (the web build's site/),
// TW_SESSION and TW_REPLAY (the native talerwerk-session and
// talerwerk-replay), TW_CLASS (the class server, talerwerk-class);
// TW_CHROMIUM may name the browser.
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

import { readPng } from "./png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));

export function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the browser tests through scripts/web-test.sh`);
  return value;
}

export function temporaryDirectory(label) {
  return mkdtempSync(path.join(tmpdir(), `tw-web-${label}-`));
}

// The site on 127.0.0.1 at a free port, by the project's own small server.
export async function startServer(site = setting("TW_WEB_SITE")) {
  const server = spawn(process.execPath, [path.join(here, "../../web/serve.mjs"), site, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((resolve, reject) => {
    let seen = "";
    server.stdout.on("data", (chunk) => {
      seen += chunk;
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(seen);
      if (m) resolve(m[1]);
    });
    server.on("exit", (code) => reject(new Error(`the server ended with ${code} before it served`)));
  });
  return { url, close: () => server.kill("SIGTERM") };
}

export function chromiumPath() {
  if (process.env.TW_CHROMIUM) return process.env.TW_CHROMIUM;
  return execFileSync("which", ["chromium"], { encoding: "utf8" }).trim();
}

// Chromium kept off the network: nothing but the page on loopback.
export const kChromiumFlags = [
  "--headless",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// A browser with a profile of its own, which a test may keep across a
// reload or a new page; `options` are the context's besides (a phone's
// screen and touch).
export async function openBrowser(options = {}) {
  const profile = temporaryDirectory("profile");
  const args = [...kChromiumFlags];
  // Chromium refuses its sandbox to root; only then does it go without.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    acceptDownloads: true,
    viewport: { width: 1000, height: 800 },
    ...options,
  });
  return {
    context,
    profile,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The game's page: keys typed as a player types them, and what the game
// waits for after each.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    page.on("pageerror", (error) => this.errors.push(error.message));
    page.on("dialog", (dialog) => dialog.accept());
  }

  async open(url) {
    await this.page.goto(url);
    await this.started();
  }

  async reload() {
    await this.page.reload();
    await this.started();
  }

  async started() {
    await this.page.waitForFunction(() => window.Module && Module.twHost && Module.twHost.host !== 0);
    await this.waitsFor("key");
  }

  // What the game waits for ("key" or "time") and the number of its wait,
  // once it waits in a wait after number `after`.
  nextWait(after) {
    return this.page.evaluate(
      (n) => new Promise((resolve) => Module.twHost.whenWaiting((what, wait) => resolve({ what, wait }), n)),
      after
    );
  }

  // Returns once the game waits for `what`, now or later.
  async waitsFor(what, after = -1) {
    for (;;) {
      const next = await this.nextWait(after);
      if (next.what === what) return next.wait;
      after = next.wait;
    }
  }

  // Presses the keys one by one (Playwright's names: "e", "Enter", "F1"),
  // each once the game waits for a key, and returns once it waits for the
  // next one.
  async press(...keys) {
    for (const key of keys) {
      const wait = await this.waitsFor("key");
      await this.page.keyboard.press(key);
      await this.waitsFor("key", wait);
    }
  }

  async type(text) {
    await this.press(...text);
  }

  // A run, started with `start` at the menu. Its first step finds no key;
  // each pause of a step then gets the next of `keys` (one a step, from
  // the second step on, none of them F, so that every step pauses), which
  // the next step reads; a pause left over (the last step's) is ended by a
  // Shift, which enters nothing. So each step reads its key of the plan, as
  // in a session that types them. The keys are given in the page the moment
  // a pause begins, so that no key can come late. The presses made, once
  // the game waits for the player: the review.
  async playRun(start, keys) {
    const wait = await this.waitsFor("key");
    await this.page.keyboard.press(start);
    return this.page.evaluate(
      ({ keys, after }) =>
        new Promise((resolve) => {
          let presses = 0;
          const on = (what, wait) => {
            if (what === "key") return resolve(presses);
            const key = presses < keys.length ? keys[presses] : "Shift";
            ++presses;
            Module.canvas.dispatchEvent(
              new KeyboardEvent("keydown", { key, shiftKey: key === "Shift", bubbles: true })
            );
            Module.twHost.whenWaiting(on, wait);
          };
          Module.twHost.whenWaiting(on, after);
        }),
      { keys, after: wait }
    );
  }

  // Steps of a run, started with `start` at the menu when given: each
  // timed wait (a step's pause, a judgement) gets the next of `keys`, or
  // runs out for a null. Resolves at the first wait for the player, or at
  // the wait after the last of `keys`: what it waits for, and its number.
  async playSteps(keys, start = null) {
    let after = -1;
    if (start) {
      after = await this.waitsFor("key");
      await this.page.keyboard.press(start);
    }
    return this.page.evaluate(
      ({ keys, after }) =>
        new Promise((resolve) => {
          let next = 0;
          const on = (what, wait) => {
            if (what === "key" || next >= keys.length) return resolve({ what, wait });
            const key = keys[next++];
            if (key !== null) Module.canvas.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
            Module.twHost.whenWaiting(on, wait);
          };
          Module.twHost.whenWaiting(on, after);
        }),
      { keys, after }
    );
  }

  // The canvas at its own size, RGB, exactly as the page holds it.
  async picture() {
    const { width, height, base64 } = await this.page.evaluate(() => {
      const canvas = Module.canvas;
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let text = "";
      for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
      return { width: canvas.width, height: canvas.height, base64: btoa(text) };
    });
    return { width, height, rgb: Buffer.from(base64, "base64") };
  }

  async status() {
    return (await this.page.textContent("#status")).trim();
  }

  records() {
    return this.page.evaluate(() =>
      Module.FS.readdir("/records")
        .filter((name) => name !== "." && name !== "..")
        .sort()
    );
  }
}

// The keys of the steps 41 to 600 of a level-1 run that keeps the player in
// office: subsidies down to 0 first, then benefits raised while they are
// below a target that climbs from 30 by 5 a year up to year 8 and is 100
// after it; `neutral` (a key that changes nothing in a run) in the other
// steps.
export function inOfficeKeys(neutral) {
  const keys = [];
  let benefits = 8, subsidies = 6;
  for (let x = 41; x <= 600; ++x) {
    if (subsidies > 0) {
      keys.push("d");
      --subsidies;
    } else if ((x - 40 <= 8 * 56 && 56 * benefits < 56 * 30 + 5 * (x - 40)) || (x - 40 > 8 * 56 && benefits < 100)) {
      keys.push("b");
      ++benefits;
    } else {
      keys.push(neutral);
    }
  }
  return keys;
}

// Start in English as Ada; settings: curve letters on, sound off (so that
// the only timed waits of a run are the pauses and judgements that a key
// ends). Session script lines, each followed by a dump.
export const kStartScript = ["dump language", "type e", "dump name", "type Ada", "key enter", "dump menu"];
export const kSettingsScript = ["type 8", "type y", "type y", "type 1", "dump menu_after_settings"];

// A session that starts and sets as above, plays level 1 with `keys` (one
// a step from the second on) and records it: the review and the chart
// after it dumped.
export const recordedRunScript = (keys) => [
  ...kStartScript,
  ...kSettingsScript,
  "type 1",
  "none 1",
  `type ${keys.join("")}`,
  "idle",
  "dump review",
  "key enter",
  "idle",
  "dump played",
];

// Fails, naming the first pixel that differs and leaving both pictures
// (as PPM) beside each other, unless the canvas shows exactly the dump.
export function assertSamePicture(actual, dumpPng, label) {
  const expected = readPng(readFileSync(dumpPng));
  const size = (p) => `${p.width}×${p.height}`;
  assert.equal(size(actual), size(expected), `${label}: the canvas is as large as the dump`);
  let differing = 0;
  let first = -1;
  for (let i = 0; i < expected.rgb.length; i += 3) {
    if (
      actual.rgb[i] !== expected.rgb[i] ||
      actual.rgb[i + 1] !== expected.rgb[i + 1] ||
      actual.rgb[i + 2] !== expected.rgb[i + 2]
    ) {
      if (first < 0) first = i / 3;
      ++differing;
    }
  }
  if (differing === 0) return;
  const keep = temporaryDirectory(`diff-${label}`);
  const ppm = (p) => Buffer.concat([Buffer.from(`P6\n${p.width} ${p.height}\n255\n`), p.rgb]);
  writeFileSync(path.join(keep, "canvas.ppm"), ppm(actual));
  writeFileSync(path.join(keep, "dump.ppm"), ppm(expected));
  const x = first % expected.width, y = Math.floor(first / expected.width);
  assert.fail(`${label}: ${differing} pixels differ from ${dumpPng}, the first at (${x}, ${y}); see ${keep}`);
}

// talerwerk-session with `lines` as its script and `records` as its
// directory (and `options` besides); the dumps go to the returned directory.
// The sessions' directories hold dumps that the tests compare after the
// call, so they go when the tests' process ends.
const sessionDirectories = [];
process.on("exit", () => {
  for (const work of sessionDirectories) rmSync(work, { recursive: true, force: true });
});

export function runSession(records, lines, options = [], environment = {}) {
  const work = temporaryDirectory("session");
  sessionDirectories.push(work);
  const out = path.join(work, "out");
  mkdirSync(out);
  const script = path.join(work, "keys.script");
  writeFileSync(script, lines.join("\n") + "\n");
  const run = spawnSync(setting("TW_SESSION"), ["--dir", records, "--out", out, ...options, script], {
    encoding: "utf8",
    env: { ...process.env, ...environment },
  });
  assert.equal(run.status, 0, `talerwerk-session: ${run.stderr}`);
  return out;
}

// talerwerk-replay's CSV of an archive: its exit status, standard error and rows.
export function replay(archive) {
  const work = temporaryDirectory("replay");
  const csv = path.join(work, "curves.csv");
  const run = spawnSync(setting("TW_REPLAY"), ["--csv", csv, archive], { encoding: "utf8" });
  const rows = run.status === 0 ? readFileSync(csv, "utf8").trim().split("\n") : [];
  rmSync(work, { recursive: true, force: true });
  return { status: run.status, stderr: run.stderr, rows };
}
