// Measures the web build against its budgets and prints the figures; it
// asserts nothing. Run with the environment of the browser tests:
//   TW_WEB_SITE=build-web/site node tests/web/budgets.mjs
// - download: the bytes a player's browser receives from the project's
//   server for a first visit (headers and compressed bodies, as the browser
//   counts them), against 300 KB, and for a visit again, when only the page
//   is asked after;
// - first picture: from the start of the navigation, and from the end of
//   the page's load event, to the first picture on the canvas, against
//   300 ms after the page is loaded (the median of a few fresh loads);
// - idle: the CPU time of the renderer processes while the game waits at
//   its main menu and after a run, as a share of one core, against 0.5 %,
//   and how often the program wakes up there (its waits a second), against
//   less than once a second: nothing changes until a key comes.
import { execFileSync } from "node:child_process";
import { readFileSync, readdirSync } from "node:fs";
import { chromium } from "playwright-core";

import { GamePage, chromiumPath, kChromiumFlags, openBrowser, setting, startServer } from "./harness.mjs";

const kIdleSettleMs = 5000; // the sound device is let go of after 3 s of silence
const kIdleMeasureMs = 20000;
const kLoads = 5;

const site = setting("TW_WEB_SITE");
const figures = [];
const kDigits = { "%": 3, "a second": 1 };
const report = (what, value, budget, unit) =>
  figures.push(`${what}: ${value.toFixed(kDigits[unit] ?? 0)} ${unit} (budget ${budget} ${unit})`);

// The renderer processes below a browser process, and their CPU ticks.
function descendants(root) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const all = [];
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      all.push(child);
      walk(child);
    }
  };
  walk(root);
  return all;
}

// The browser process that runs with this profile.
function browserProcess(profile) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const args = readFileSync(`/proc/${entry}/cmdline`, "utf8").split("\0");
      if (args.includes(`--user-data-dir=${profile}`) && !args.some((a) => a.startsWith("--type="))) return Number(entry);
    } catch {
      // gone meanwhile
    }
  }
  throw new Error(`no browser process with the profile ${profile}`);
}

function renderers(browserPid) {
  return descendants(browserPid).filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer");
    } catch {
      return false;
    }
  });
}

function cpuTicks(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]); // utime, stime
    } catch {
      // gone meanwhile
    }
  }
  return ticks;
}

const server = await startServer(site);
const args = [...kChromiumFlags];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args });
try {
  // --- Download and first picture ---
  const fromStart = [];
  const fromLoad = [];
  let page;
  let firstVisit, visitAgain;
  const started = () =>
    page.waitForFunction(() => window.Module && Module.twHost && Module.twHost.firstPictureAt !== null);
  // What the browser received for the page and everything it fetched, by
  // the browser's own count: transferSize is what came over the wire, 0 for
  // what came from its cache.
  const received = () =>
    page.evaluate(() =>
      performance
        .getEntries()
        .filter((e) => e.transferSize !== undefined)
        .map((e) => ({ name: new URL(e.name).pathname, wire: e.transferSize, body: e.encodedBodySize }))
    );
  for (let i = 0; i < kLoads; ++i) {
    const context = await browser.newContext();
    page = await context.newPage();
    await page.goto(server.url);
    await started();
    const t = await page.evaluate(() => ({
      picture: Module.twHost.firstPictureAt,
      loaded: performance.getEntriesByType("navigation")[0].loadEventEnd,
    }));
    fromStart.push(t.picture);
    fromLoad.push(t.picture - t.loaded);
    if (i === 0) {
      firstVisit = await received();
      await page.reload();
      await started();
      visitAgain = await received();
    }
    await context.close();
  }
  const sum = (entries) => entries.reduce((total, e) => total + e.wire, 0);
  report("download on a first visit, as sent", sum(firstVisit) / 1024, 300, "KB");
  figures.push(`  (${firstVisit.map((e) => `${e.name} ${(e.body / 1024).toFixed(1)} KB`).join(", ")}; bodies as sent)`);
  figures.push(`download on a visit again: ${(sum(visitAgain) / 1024).toFixed(1)} KB (${visitAgain.filter((e) => e.wire > 0).length} of ${visitAgain.length} files asked after)`);
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  report("first picture after the page is loaded", median(fromLoad), 300, "ms");
  report("first picture after the navigation starts", median(fromStart), 300, "ms");

  // --- Idle at the main menu and after a run ---
  const idle = await openBrowser();
  try {
    const game = new GamePage(await idle.context.newPage());
    await game.open(server.url);
    const pids = renderers(browserProcess(idle.profile));
    const clockTicks = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));
    // The renderers' CPU and the program's waits (each one a wake-up once it ends) while nothing happens.
    const measureIdle = async (where) => {
      await new Promise((resolve) => setTimeout(resolve, kIdleSettleMs));
      const before = cpuTicks(pids);
      const waitsBefore = await game.page.evaluate(() => Module.twHost.waits);
      const started = Date.now();
      await new Promise((resolve) => setTimeout(resolve, kIdleMeasureMs));
      const used = (cpuTicks(pids) - before) / clockTicks;
      const waits = (await game.page.evaluate(() => Module.twHost.waits)) - waitsBefore;
      const elapsed = (Date.now() - started) / 1000;
      report(`idle ${where}, renderer processes (${pids.length})`, (100 * used) / elapsed, 0.5, "%");
      report(`wake-ups of the program ${where}`, waits / elapsed, 1, "a second");
    };
    await game.press("e", "A", "d", "a", "Enter");
    await measureIdle("at the menu");
    // Level 1 with every pause ended at once; ENTER closes the review and
    // leaves the finished chart, where the after-run keys are polled for.
    await game.playRun("1", []);
    await game.press("Enter");
    await measureIdle("after a run");
  } finally {
    await idle.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(figures.join("\n"));
