// The game on a phone-sized touch screen, by taps alone: the on-screen keys
// appear by themselves, the name goes in through the line and the device's
// soft keyboard, and a whole level-1 run, from the language screen to the
// recorded run, gives the session's screens and the session's archive.
import assert from "node:assert/strict";
import { readFileSync, rmSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";

import {
  GamePage,
  assertSamePicture,
  inOfficeKeys,
  openBrowser,
  recordedRunScript,
  runSession,
  startServer,
  temporaryDirectory,
} from "./harness.mjs";

// E changes nothing in a run and is an on-screen key.
const kRunKeys = inOfficeKeys("e");
const kPhone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };

describe("the game on a touch screen", () => {
  let server, browser, game, work, dumps;

  before(async () => {
    server = await startServer();
    browser = await openBrowser(kPhone);
    game = new GamePage(browser.context.pages()[0] || (await browser.context.newPage()));
    work = temporaryDirectory("touch");
    dumps = runSession(work, recordedRunScript(kRunKeys));
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
    if (work) rmSync(work, { recursive: true, force: true });
    if (dumps) rmSync(dumps, { recursive: true, force: true });
  });

  const key = (name) => game.page.getByRole("button", { name, exact: true });

  // Taps the key, once the game waits for the player, and returns once it
  // waits for the player again.
  async function tap(...names) {
    for (const name of names) {
      const wait = await game.waitsFor("key");
      await key(name).tap();
      await game.waitsFor("key", wait);
    }
  }

  it("shows the keys each screen asks for, as buttons named as the README names the keys", async () => {
    await game.open(server.url);
    assert.equal(await game.page.locator("#keys").isVisible(), true, "shown on a touch screen unasked");
    const names = await game.page.locator("#keys button").allTextContents();
    assert.deepEqual(names, [..."1234567890", ..."ABDEFJL", ..."NOPQRSY", "ENTER", "ESC", "Backspace"]);
    for (const name of ["E", "1", "S", "ENTER", "ESC", "Backspace"]) assert.equal(await key(name).count(), 1, name);
    const fits = await game.page.evaluate(() => ({
      scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
      screen: document.getElementById("screen").getBoundingClientRect().width,
    }));
    assert.deepEqual(fits, { scrolls: false, screen: 390 }, "the whole width, and no scrolling");
  });

  it("plays a whole level-1 run by taps alone and records it as the session does", async () => {
    assertSamePicture(await game.picture(), path.join(dumps, "language.png"), "language");
    await tap("E");
    assertSamePicture(await game.picture(), path.join(dumps, "name.png"), "name");
    // The line brings up the soft keyboard; its ENTER sends the line, a
    // key at a time, and the menu comes.
    await game.page.getByRole("textbox", { name: "A line to type, sent with ENTER" }).tap();
    await game.page.keyboard.type("Ada");
    await game.page.keyboard.press("Enter");
    const menu = readFileSync(path.join(dumps, "menu.txt"), "utf8");
    await game.page.waitForFunction((text) => Module.twHost.screenText === text && Module.twHost.waiting === "key", menu);
    assertSamePicture(await game.picture(), path.join(dumps, "menu.png"), "menu");
    await tap("8", "Y", "Y", "1");
    assertSamePicture(await game.picture(), path.join(dumps, "menu_after_settings.png"), "menu after the settings");

    // Level 1: each pause of a step gets the next key's tap, which the next
    // step reads; the last step's pause runs out. The keys stay where they
    // are, so a tap goes straight to the middle of its key.
    const middles = new Map();
    for (const name of new Set(kRunKeys.map((k) => k.toUpperCase()))) {
      const box = await key(name).boundingBox();
      middles.set(name, [box.x + box.width / 2, box.y + box.height / 2]);
    }
    let after = await game.waitsFor("key");
    await key("1").tap();
    let tapped = 0;
    for (;;) {
      const next = await game.nextWait(after);
      if (next.what === "key") break;
      if (tapped < kRunKeys.length) await game.page.touchscreen.tap(...middles.get(kRunKeys[tapped++].toUpperCase()));
      after = next.wait;
    }
    assert.equal(tapped, kRunKeys.length, "a tap for each step after the first");
    assertSamePicture(await game.picture(), path.join(dumps, "review.png"), "review");
    await tap("ENTER");
    assertSamePicture(await game.picture(), path.join(dumps, "played.png"), "the chart after the run");
    assert.deepEqual(await game.records(), ["NR", "Plot 1", "Score"]);
    const archive = await game.page.evaluate(() => Array.from(Module.FS.readFile("/records/Plot 1")));
    assert.deepEqual(Buffer.from(archive), readFileSync(path.join(work, "Plot 1")), "the session's archive");
    assert.deepEqual(game.errors, []);
  });

  it("repeats a key held down, as a keyboard does, and stops when it is let go", async () => {
    await game.page.evaluate(() => {
      window.pressed = [];
      const press = Module.twHost.press.bind(Module.twHost);
      Module.twHost.press = (key, flags) => {
        window.pressed.push([key, flags]);
        return press(key, flags);
      };
    });
    const box = await key("F").boundingBox();
    await game.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await game.page.mouse.down();
    await game.page.waitForTimeout(900);
    await game.page.mouse.up();
    const held = await game.page.evaluate(() => window.pressed.length);
    await game.page.waitForTimeout(300);
    const pressed = await game.page.evaluate(() => window.pressed);
    assert.equal(pressed.length, held, "nothing after it is let go");
    assert.deepEqual(pressed[0], ["f", 0], "pressed at once");
    assert.ok(pressed.length >= 3, `${pressed.length} presses in 0.9 s`);
    assert.ok(pressed.slice(1).every(([k, flags]) => k === "f" && flags === 32), "then repeats of a key held down");
  });
});
