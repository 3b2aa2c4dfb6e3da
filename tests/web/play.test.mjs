// The web build played in headless Chromium on loopback, screen by screen
// against talerwerk-session's dumps of the same keys: start, language,
// name, menu, the settings, a level to its review and the chart after it,
// the help text packed into the program; the records kept across a reload,
// downloaded (an archive that talerwerk-replay reads, all of them as a tar
// file), an archive loaded from the computer and redrawn, a file that is no
// archive refused, a run that the browser cannot store reported, a loaded
// archive written only after a recording under way; a second
// page that waits for the first; the end of the game; the tones.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, it } from "node:test";

import {
  GamePage,
  assertSamePicture,
  inOfficeKeys,
  kSettingsScript,
  kStartScript,
  openBrowser,
  recordedRunScript,
  replay,
  runSession,
  setting,
  startServer,
  temporaryDirectory,
} from "./harness.mjs";

const kRunKeys = inOfficeKeys("x");

describe("the game in a web page", () => {
  let server, browser, game, work;
  // The records of the browser's run, downloaded; the dumps of the session.
  let played, dumps;

  before(async () => {
    server = await startServer();
    browser = await openBrowser();
    game = new GamePage(browser.context.pages()[0] || (await browser.context.newPage()));
    work = temporaryDirectory("play");
    const records = path.join(work, "session-records");
    mkdirSync(records);
    dumps = runSession(records, recordedRunScript(kRunKeys));
    played = path.join(work, "session-records");
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it("shows the start, the name, the menu and the settings as the session does", async () => {
    await game.open(server.url);
    assertSamePicture(await game.picture(), path.join(dumps, "language.png"), "language");
    await game.press("e");
    assertSamePicture(await game.picture(), path.join(dumps, "name.png"), "name");
    await game.type("Ada");
    await game.press("Enter");
    assertSamePicture(await game.picture(), path.join(dumps, "menu.png"), "menu");
    await game.press("8", "y", "y", "1");
    assertSamePicture(await game.picture(), path.join(dumps, "menu_after_settings.png"), "menu after the settings");
  });

  it("plays level 1 to the review and records the run", async () => {
    const presses = await game.playRun("1", kRunKeys);
    assert.equal(presses, 561, "a key for each pause of the 561 steps, the last one a Shift");
    assertSamePicture(await game.picture(), path.join(dumps, "review.png"), "review");
    await game.press("Enter");
    assertSamePicture(await game.picture(), path.join(dumps, "played.png"), "the chart after the run");
    assert.deepEqual(await game.records(), ["NR", "Plot 1", "Score"]);
    assert.deepEqual(game.errors, []);
  });

  it("downloads an archive that talerwerk-replay redraws with the session's curves", async () => {
    await game.page.click("#records summary");
    const [download] = await Promise.all([
      game.page.waitForEvent("download"),
      game.page.click('button[data-record="Plot 1"]'),
    ]);
    assert.equal(download.suggestedFilename(), "Plot 1");
    const archive = path.join(work, "Plot 1");
    await download.saveAs(archive);
    assert.deepEqual(readFileSync(archive), readFileSync(path.join(played, "Plot 1")), "the session's archive");
    const curves = replay(archive);
    assert.equal(curves.status, 0, curves.stderr);
    assert.equal(curves.rows.length, 562, "a header and 561 steps");
  });

  it("downloads all records at once as a tar file", async () => {
    const [download] = await Promise.all([game.page.waitForEvent("download"), game.page.click("#download-all")]);
    const tar = path.join(work, "records.tar");
    await download.saveAs(tar);
    const listed = execFileSync("tar", ["-tf", tar], { encoding: "utf8" }).trim().split("\n").sort();
    assert.deepEqual(listed, ["NR", "Plot 1", "Score"]);
    const unpacked = path.join(work, "unpacked");
    mkdirSync(unpacked);
    execFileSync("tar", ["-xf", tar, "-C", unpacked]);
    const score = readFileSync(path.join(unpacked, "Score"));
    assert.match(score.toString("latin1"), /^Ada +\d\d-\d\d-\d{4} \d\d:\d\d +1 +-?\d+ +1 \r\n$/);
    assert.deepEqual(readFileSync(path.join(unpacked, "Plot 1")), readFileSync(path.join(work, "Plot 1")));
  });

  it("shows the help text packed into the program as the session shows it from data/", async () => {
    await game.reload();
    await game.press("e", "A", "d", "a", "Enter", "5");
    const texts = temporaryDirectory("texts");
    const data = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../data");
    for (const name of readdirSync(data).filter((n) => n.endsWith(".dos")))
      copyFileSync(path.join(data, name), path.join(texts, name));
    const shown = runSession(texts, ["type e", "type Ada", "key enter", "type 5", "idle", "dump help"]);
    assertSamePicture(await game.picture(), path.join(shown, "help.png"), "the first page of the help text");
    rmSync(texts, { recursive: true, force: true });
  });

  it("keeps the score list across a reload", async () => {
    await game.reload();
    assert.deepEqual(await game.records(), ["NR", "Plot 1", "Score"]);
    await game.press("e", "A", "d", "a", "Enter", "7");
    // The same score list, shown by the session from the browser's records.
    const records = path.join(work, "unpacked");
    const shown = runSession(records, ["type e", "type Ada", "key enter", "type 7", "idle", "dump scorelist"]);
    assertSamePicture(await game.picture(), path.join(shown, "scorelist.png"), "score list after the reload");
  });

  it("loads an archive from the computer and redraws it from the score list", async () => {
    await game.reload();
    const upload = path.join(work, "from-the-session");
    copyFileSync(path.join(played, "Plot 1"), upload);
    await game.page.click("#records summary");
    await game.page.setInputFiles("#archive-file", upload);
    await game.page.fill("#archive-number", "7");
    await game.page.click('#load-archive button[type="submit"]');
    await game.page.waitForFunction(() => /loaded as/.test(document.getElementById("status").textContent));
    assert.deepEqual(await game.records(), ["NR", "Plot 1", "Plot 7", "Score"]);

    await game.page.click("#picture");
    await game.press("e", "A", "d", "a", "Enter", "7", "7", "Enter");
    const records = path.join(work, "unpacked");
    copyFileSync(upload, path.join(records, "Plot 7"));
    const shown = runSession(records, [
      "type e",
      "type Ada",
      "key enter",
      "type 7",
      "type 7",
      "key enter",
      "idle",
      "dump redraw",
    ]);
    assertSamePicture(await game.picture(), path.join(shown, "redraw.png"), "the redraw of the loaded archive");
  });

  it("refuses a file that is no archive, and keeps the records as they were", async () => {
    const bad = path.join(work, "notes.txt");
    writeFileSync(bad, "not an archive\r\n");
    await game.page.setInputFiles("#archive-file", bad);
    await game.page.fill("#archive-number", "8");
    await game.page.click('#load-archive button[type="submit"]');
    await game.page.waitForFunction(() => /not loaded/.test(document.getElementById("status").textContent));
    assert.match(await game.status(), /^notes\.txt was not loaded: /);
    assert.deepEqual(await game.records(), ["NR", "Plot 1", "Plot 7", "Score"]);
    // The next key for the game makes it old news (x: no key of the chart's).
    await game.page.click("#picture");
    await game.press("x");
    assert.equal(await game.status(), "");
  });

  it("says so over the chart when the browser cannot store the run, and keeps the records as they were", async () => {
    await game.reload();
    await game.press("e", "A", "d", "a", "Enter", "8", "y", "y", "1");
    const before = await game.records();
    const counter = await game.page.evaluate(() => Array.from(Module.FS.readFile("/records/NR")));
    await game.page.evaluate(() => {
      Module.twRecords.store = () => Promise.resolve("the browser's storage for this page is full");
    });
    assert.equal(await game.playRun("1", kRunKeys), 561);
    await game.press("Enter");
    // The session's archive cannot be written either: its first write fails.
    const records = path.join(work, "unpacked");
    const shown = runSession(
      records,
      [...kStartScript, ...kSettingsScript, "type 1", "none 1", `type ${kRunKeys.join("")}`, "idle", "key enter", "idle", "dump not_stored"],
      [],
      { LD_PRELOAD: setting("TW_FAULT_SHIM"), TW_FAULT_DIR: records, TW_FAULT_MATCH: "write ", TW_FAULT_AT: "1" }
    );
    assertSamePicture(await game.picture(), path.join(shown, "not_stored.png"), "the message over the chart");
    assert.deepEqual(await game.records(), before);
    // Nor does the browser's storage hold anything of the run.
    await game.reload();
    assert.deepEqual(await game.records(), before);
    assert.deepEqual(await game.page.evaluate(() => Array.from(Module.FS.readFile("/records/NR"))), counter);
  });

  it("writes a loaded archive only once a recording that is under way is done", async () => {
    await game.reload();
    // The game takes its turn with the records, as it does from the choice
    // of a run's number to its score line.
    await game.page.evaluate(() => Module.twRecords.enter());
    const upload = path.join(work, "from-the-session");
    await game.page.click("#records summary");
    await game.page.setInputFiles("#archive-file", upload);
    await game.page.fill("#archive-number", "9");
    await game.page.click('#load-archive button[type="submit"]');
    await game.page.waitForFunction(() => /Waiting for the game/.test(document.getElementById("status").textContent));
    assert.deepEqual(await game.records(), ["NR", "Plot 1", "Plot 7", "Score"]);
    await game.page.evaluate(() => Module.twRecords.leave());
    await game.page.waitForFunction(() => /loaded as/.test(document.getElementById("status").textContent));
    assert.deepEqual(await game.records(), ["NR", "Plot 1", "Plot 7", "Plot 9", "Score"]);
    // Kept in the browser's storage, and taken out of it again for the tests after this one.
    await game.reload();
    assert.deepEqual(await game.records(), ["NR", "Plot 1", "Plot 7", "Plot 9", "Score"]);
    await game.page.evaluate(async () => {
      Module.FS.unlink("/records/Plot 9");
      await Module.twRecords.store();
    });
  });

  // The records panel's controls, and whether each can be used.
  const kRecordControls = ["#download-all", "#archive-file", "#archive-number", '#load-archive button[type="submit"]'];
  const recordControls = (page) =>
    Promise.all(kRecordControls.map(async (control) => [control, await page.locator(control).isEnabled()]));

  it("lets a second page of the game wait with the records until the first has gone, and says so over the picture", async () => {
    await game.reload();
    const second = new GamePage(await browser.context.newPage());
    await second.page.goto(server.url);
    const notice = second.page.locator("#notice");
    await notice.waitFor({ state: "visible" });
    assert.equal(
      await notice.textContent(),
      "The game is open in another tab or window of this browser; it starts here once that one is closed."
    );
    assert.deepEqual(await notice.boundingBox(), await second.page.locator("#screen").boundingBox(), "over the picture");
    assert.equal(await second.status(), "");
    assert.equal(await second.page.evaluate(() => Module.twHost.pictures), 0, "no picture while it waits");
    // Nothing of the records until it plays: no list, no tar, no loading.
    await second.page.click("#records summary");
    assert.equal(
      (await second.page.textContent("#record-files")).trim(),
      "The records are shown here once the game has started on this page."
    );
    assert.deepEqual(await recordControls(second.page), kRecordControls.map((c) => [c, false]));
    let downloads = 0;
    second.page.on("download", () => ++downloads);
    await second.page.evaluate(() => document.getElementById("download-all").click());

    await game.page.close();
    await second.started();
    await notice.waitFor({ state: "hidden" });
    assert.equal(await second.status(), "Type to play.");
    assert.deepEqual(await recordControls(second.page), kRecordControls.map((c) => [c, true]));
    assert.deepEqual(
      await second.page.$$eval("#record-files button", (buttons) => buttons.map((b) => b.dataset.record)),
      ["NR", "Score", "Plot 1", "Plot 7"]
    );
    assert.deepEqual(await second.records(), ["NR", "Plot 1", "Plot 7", "Score"]);
    assert.equal(downloads, 0, "no tar while it waited");
    assert.deepEqual(second.errors, []);
    game = second;
  });

  it("says on the page that the game has ended after ESC at the first screen", async () => {
    await game.reload();
    await game.page.keyboard.press("Escape");
    await game.page.waitForFunction(() => /ended/.test(document.getElementById("status").textContent));
    assert.equal(await game.status(), "The game has ended. Reload the page to play again.");
    // Another page may take the records over now: this one lets them be.
    assert.deepEqual(await recordControls(game.page), kRecordControls.map((c) => [c, false]));
    assert.deepEqual(game.errors, []);
  });

  it("sounds the game's tones through Web Audio, as the session logs them", async () => {
    await game.reload();
    await game.press("e", "A", "d", "a", "Enter", "8", "y", "y");
    await game.page.evaluate(() => {
      window.heard = [];
      Module.onTone = (hertz) => window.heard.push(hertz);
    });
    // Sound setting 4: a tone for each step, the year mark before the first.
    await game.press("4");
    const wait = await game.waitsFor("key");
    await game.page.keyboard.press("1");
    await game.page.waitForFunction(() => window.heard.length >= 12);
    await game.page.keyboard.press("q");
    await game.waitsFor("key", wait);
    const heard = await game.page.evaluate(() => window.heard);
    assert.ok(await game.page.evaluate(() => Module.twHost.audio !== null), "a key press opened the sound");

    const records = temporaryDirectory("tones");
    const tones = path.join(records, "tones.log");
    const script = ["type e", "type Ada", "key enter", "type 8", "type y", "type y", "type 4", "type 1"];
    runSession(records, [...script, "none 30", "type q", "idle"], ["--tones", tones]);
    // The session logs every tone, also those above hearing, which the page keeps silent.
    const logged = readFileSync(tones, "utf8")
      .trim()
      .split("\n")
      .filter((line) => !line.startsWith("bell"))
      .map((line) => Number(line.split(" ")[1]))
      .filter((hertz) => hertz > 0 && hertz <= 20000);
    assert.deepEqual(heard.slice(0, 12), logged.slice(0, 12));
    assert.deepEqual(logged.slice(0, 2), [200, 2000], "the year mark first");
    rmSync(records, { recursive: true, force: true });
  });
});
