// The web build played as a class plays it, in headless Chromium against
// the real talerwerk-class on loopback, with a throw-away database and a
// class made from its command line: two students in two browsers record
// runs into the class; each sees both in the game's score list, as the
// session runner shows the class's list, and redraws the other's run as the
// session runner draws the class's archive; the teacher's page lists both,
// shows the two charts side by side, and gives the replay tool's curves; a
// forged run is refused with its reason; a run recorded while the server is
// stopped waits in the browser, is said to, and arrives once the server is
// back, once.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";

import {
  GamePage,
  assertSamePicture,
  inOfficeKeys,
  openBrowser,
  replay,
  runSession,
  setting,
  temporaryDirectory,
} from "./harness.mjs";

// The server refuses root unless told; CI runs as root.
const kAsThisUser = process.getuid && process.getuid() === 0 ? ["--allow-root"] : [];

function classCommand(db, ...args) {
  const run = spawnSync(setting("TW_CLASS"), [...kAsThisUser, "--db", db, ...args], { encoding: "utf8" });
  assert.equal(run.status, 0, `talerwerk-class ${args.join(" ")}: ${run.stderr}`);
  return run.stdout;
}

// The server on 127.0.0.1 at `port` (0: a free one), once it listens.
async function startClassServer(db, port = 0) {
  const server = spawn(
    setting("TW_CLASS"),
    [...kAsThisUser, "--db", db, "--site", setting("TW_WEB_SITE"), "--listen", `127.0.0.1:${port}`],
    { stdio: ["ignore", "pipe", "inherit"] }
  );
  const ended = new Promise((resolve) => server.on("exit", resolve));
  const url = await new Promise((resolve, reject) => {
    let seen = "";
    server.stdout.on("data", (chunk) => {
      seen += chunk;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+)\//.exec(seen);
      if (m) resolve(m[1]);
    });
    server.on("exit", (code) => reject(new Error(`talerwerk-class ended with ${code} before it served`)));
  });
  return {
    url,
    port: Number(new URL(url).port),
    async stop() {
      server.kill("SIGTERM");
      await ended;
    },
  };
}

// The keys of a run that keeps the player in office, and one whose
// subsidies go up and down once in between, so that its chart differs.
const kAdaKeys = inOfficeKeys("x");
const kBeaKeys = (() => {
  const keys = inOfficeKeys("x");
  for (let i = 100, changed = 0; i < keys.length && changed < 4; ++i)
    if (keys[i] === "x") keys[i] = changed++ % 2 ? "d" : "s";
  return keys;
})();

// Language, name, and the settings of the session scripts: curve letters
// on, sound off, so that the only timed waits of a run are its pauses.
async function startAs(game, name) {
  await game.press("e", ...name, "Enter", "8", "y", "y", "1");
}

async function recordRun(game, keys) {
  assert.equal(await game.playRun("1", keys), 561);
  await game.press("Enter");
}

describe("a class playing in the browser", () => {
  let work, db, server, student, teacher, ada, bea, adaBrowser, beaBrowser;

  const api = async (what) => {
    const response = await fetch(`${server.url}${student}/api/${what}`);
    assert.equal(response.status, 200, what);
    return Buffer.from(await response.arrayBuffer());
  };
  const screenText = (game) => game.page.evaluate(() => Module.twHost.screenText);

  before(async () => {
    work = temporaryDirectory("class");
    db = path.join(work, "class.sqlite");
    [student, teacher] = classCommand(db, "class", "add", "Klasse 7b").trim().split("\n");
    server = await startClassServer(db);
    adaBrowser = await openBrowser();
    beaBrowser = await openBrowser();
    ada = new GamePage(adaBrowser.context.pages()[0] || (await adaBrowser.context.newPage()));
    bea = new GamePage(beaBrowser.context.pages()[0] || (await beaBrowser.context.newPage()));
  });

  after(async () => {
    if (adaBrowser) await adaBrowser.close();
    if (beaBrowser) await beaBrowser.close();
    if (server) await server.stop();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it("records each student's run into the class, numbered by the server", async () => {
    await ada.open(`${server.url}${student}/`);
    await bea.open(`${server.url}${student}/`);
    assert.match(await ada.status(), /^You play in the class Klasse 7b/);
    await startAs(ada, "Ada");
    await recordRun(ada, kAdaKeys);
    await startAs(bea, "Bea");
    await recordRun(bea, kBeaKeys);
    const list = (await api("score")).toString("latin1");
    assert.match(list, /^Ada +\d\d-\d\d-\d{4} \d\d:\d\d +1 +\d+ +1 \r\nBea +\d\d-\d\d-\d{4} \d\d:\d\d +1 +\d+ +2 \r\n$/);
    // The class's records are kept in the browser apart from its own.
    assert.equal(await ada.page.evaluate(() => Module.FS.analyzePath("/records").exists), false);
    assert.deepEqual(ada.errors, []);
    assert.deepEqual(bea.errors, []);
  });

  it("shows both runs in each student's score list and redraws the other's run as the session does", async () => {
    const records = path.join(work, "session-records");
    mkdirSync(records);
    writeFileSync(path.join(records, "Score"), await api("score"));
    for (const number of [1, 2]) writeFileSync(path.join(records, `Plot ${number}`), await api(`plot/${number}`));
    const start = (name) => ["type e", `type ${name}`, "key enter", "type 7", "idle", "dump scorelist"];
    for (const [game, name, other] of [
      [ada, "Ada", 2],
      [bea, "Bea", 1],
    ]) {
      await game.reload();
      await game.press("e", ...name, "Enter", "7");
      const shown = runSession(records, [...start(name), `type ${other}`, "key enter", "idle", "dump redraw"]);
      assertSamePicture(await game.picture(), path.join(shown, "scorelist.png"), `${name}'s score list`);
      await game.press(String(other), "Enter");
      assertSamePicture(await game.picture(), path.join(shown, "redraw.png"), `${name}'s redraw of run ${other}`);
    }
  });

  it("gives the teacher both runs, their two charts side by side, and the replay tool's curves", async () => {
    const page = await adaBrowser.context.newPage();
    // Room for two charts of 640 pixels.
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.goto(server.url + teacher);
    await page.waitForURL(/\/teacher\/[0-9A-Z]{16}\/$/);
    assert.deepEqual(await page.$$eval("td.name", (cells) => cells.map((c) => c.textContent)), ["Ada", "Bea"]);
    await page.check('input[name="run"][value="1"]');
    await page.check('input[name="run"][value="2"]');
    await page.click('button[form="compare"]');
    await page.waitForFunction(() => {
      const charts = [...document.querySelectorAll("figure img")];
      return charts.length === 2 && charts.every((img) => img.complete && img.naturalWidth === 640);
    });
    const placed = await page.$$eval("figure img", (charts) => charts.map((img) => img.getBoundingClientRect().top));
    assert.equal(placed[0], placed[1], "side by side");
    const base = new URL(".", page.url()).href;
    for (const number of [1, 2]) {
      const archive = path.join(work, `teacher-Plot ${number}`);
      writeFileSync(archive, await api(`plot/${number}`));
      const curves = replay(archive);
      assert.equal(curves.status, 0, curves.stderr);
      const answer = await page.request.get(`${base}curves/${number}.csv`);
      assert.equal(answer.status(), 200);
      assert.deepEqual((await answer.text()).trim().split("\n"), curves.rows, `the curves of run ${number}`);
    }
    const list = await page.request.get(`${base}runs.csv`);
    assert.match(await list.text(), /\n1,Ada,[^\n]*\n2,Bea,/);
    await page.close();
  });

  it("refuses a forged run, and says why in the game", async () => {
    await bea.press("q", "8", "y", "y", "1");
    // The page's request is changed on its way: a score the run did not make.
    await bea.page.evaluate(() => {
      const deliver = Module.twServer.deliver.bind(Module.twServer);
      Module.twServer.deliver = (address, key, json) => {
        const body = JSON.parse(json);
        const archive = atob(body.archive).replace(/^([^\r]*),(\d+)\r/, (line, start, score) => `${start},${Number(score) + 100}\r`);
        body.archive = btoa(archive);
        return deliver(address, key, JSON.stringify(body));
      };
    });
    assert.equal(await bea.playRun("1", kBeaKeys), 561);
    await bea.press("Enter");
    assert.match(await screenText(bea), /The class did not take this game: score-differs/);
    await bea.press("Enter");
    assert.equal(JSON.parse((await api("class")).toString()).runs, 2, "nothing recorded");
    assert.equal(await bea.page.evaluate(() => Module.twServer.waiting), 0, "and nothing kept to be sent again");
  });

  it("keeps a run recorded while the server is stopped, says so, and sends it once the server is back", async () => {
    const port = server.port;
    await server.stop();
    server = null;
    await ada.press("q", "8", "y", "y", "1");
    await recordRun(ada, kAdaKeys);
    assert.match(await screenText(ada), /This game is kept in this browser and will be sent to the class later\./);
    await ada.press("Enter");
    assert.equal(await ada.page.evaluate(() => Module.twServer.waiting), 1);
    // The score list: what the server last gave, said to be so, and what waits.
    await ada.press("q", "7");
    const offline = await screenText(ada);
    assert.match(offline, /^Ada .* 1 +\nBea .* 2 +\n/);
    assert.match(offline, /The class cannot be reached: the list as it last came to this browser\./);
    assert.match(offline, /Games kept in this browser, to be sent to the class: 1 /);
    await ada.press("Enter");

    server = await startClassServer(db, port);
    await ada.page.evaluate(() => window.dispatchEvent(new Event("online")));
    await ada.page.waitForFunction(() => Module.twServer.waiting === 0);
    assert.match(await ada.status(), /has reached the class: it is number 3 in the score list/);
    // Once: sent again on every occasion, it is still one run.
    await ada.page.evaluate(() => window.dispatchEvent(new Event("online")));
    await ada.reload();
    await ada.page.evaluate(() => Module.twServer.flush());
    const list = (await api("score")).toString("latin1").split("\r\n").filter((line) => line);
    assert.equal(list.length, 3);
    assert.match(list[2], /^Ada .* 3 $/);
    assert.deepEqual(ada.errors, []);
  });
});
