// What a player sees of the screen in the page: its size and sharpness at
// several window sizes, the text cursor only where the game waits for the
// player on a page of text, a poverty warning's flash on the canvas, and a
// finished chart that wakes nothing up.
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";

import { GamePage, openBrowser, startServer } from "./harness.mjs";
import { readPng } from "./png.mjs";

describe("the screen in a web page", () => {
  let server, browser, game;

  before(async () => {
    server = await startServer();
    browser = await openBrowser();
    game = new GamePage(browser.context.pages()[0] || (await browser.context.newPage()));
    await game.open(server.url);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
  });

  // The screen's width in CSS pixels and how its canvases are scaled.
  const shape = () =>
    game.page.evaluate(() => ({
      width: document.getElementById("screen").getBoundingClientRect().width,
      height: document.getElementById("screen").getBoundingClientRect().height,
      rendering: getComputedStyle(document.getElementById("picture")).imageRendering,
    }));

  it("is a whole multiple of 640 pixels across where the page leaves room, and smooth below", async () => {
    const cases = [
      { viewport: [1000, 800], width: 640, rendering: "pixelated" },
      { viewport: [1400, 1100], width: 1280, rendering: "pixelated" },
      { viewport: [2000, 1100], width: 1280, rendering: "pixelated" },
      { viewport: [1300, 600], width: 640, rendering: "pixelated" },
      { viewport: [639, 900], width: 639, rendering: "auto" },
      { viewport: [390, 844], width: 390, rendering: "auto" },
    ];
    for (const c of cases) {
      await game.page.setViewportSize({ width: c.viewport[0], height: c.viewport[1] });
      await game.page.waitForFunction(
        (w) => Math.abs(document.getElementById("screen").getBoundingClientRect().width - w) < 0.5,
        c.width
      );
      const s = await shape();
      assert.equal(s.rendering, c.rendering, `${c.viewport}: the rendering`);
      assert.ok(Math.abs(s.height - (s.width * 3) / 4) < 1, `${c.viewport}: 4:3`);
    }
  });

  it("shows every column of the picture sharp at a whole multiple", async () => {
    await game.page.setViewportSize({ width: 1400, height: 1100 });
    await game.page.waitForFunction(() => document.getElementById("screen").getBoundingClientRect().width === 1280);
    // The language screen: 320 pixels wide, so four screen columns each.
    const shot = readPng(await game.page.locator("#picture").screenshot());
    assert.equal(shot.width, 1280);
    const colours = new Set();
    let blended = 0;
    for (let y = 0; y < shot.height; ++y) {
      for (let x = 0; x < shot.width; ++x) {
        const i = (y * shot.width + x) * 3;
        const first = (y * shot.width + x - (x % 4)) * 3;
        if (shot.rgb.compare(shot.rgb, first, first + 3, i, i + 3) !== 0) ++blended;
        colours.add(shot.rgb.readUIntBE(i, 3));
      }
    }
    assert.equal(blended, 0, "each picture column fills four screen columns alike");
    assert.ok(colours.size <= 16, `${colours.size} colours, no more than the game's 16`);
    await game.page.setViewportSize({ width: 1000, height: 800 });
  });

  // Whether the cursor canvas shows anything.
  const cursorShown = () =>
    game.page.evaluate(() => {
      const c = Module.cursorCanvas;
      const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) return true;
      return false;
    });

  it("shows the cursor where the player types and at the menu, never on the chart", async () => {
    await game.press("e");
    assert.equal(await cursorShown(), true, "the name prompt");
    await game.type("Ada");
    await game.press("Enter");
    assert.equal(await cursorShown(), true, "the menu");
    // Level 1, every pause ended at once: a poverty warning's flash from
    // the step after year 8.5 on, since no lever is touched.
    await game.page.evaluate(() => {
      window.backgrounds = [];
      const host = Module.twHost;
      const put = host.putRows.bind(host);
      host.putRows = (...args) => {
        put(...args);
        const [r, g, b] = host.context.getImageData(0, 0, 1, 1).data;
        const colour = (r << 16) | (g << 8) | b;
        if (window.backgrounds[window.backgrounds.length - 1] !== colour) window.backgrounds.push(colour);
      };
      // A cursor put on the page, and what the wait that shows it waits for.
      window.cursorWaits = [];
      let cursorPut = false;
      const putCursor = host.putCursor.bind(host);
      host.putCursor = (rgba, ...rest) => {
        cursorPut = !!rgba;
        putCursor(rgba, ...rest);
      };
      const sleep = host.sleep.bind(host);
      host.sleep = (ms, kind) => {
        if (cursorPut) window.cursorWaits.push(kind === 1 ? "key" : "time");
        return sleep(ms, kind);
      };
    });
    await game.playRun("1", []);
    const seen = await game.page.evaluate(() => ({ backgrounds: window.backgrounds, cursor: window.cursorWaits }));
    assert.deepEqual(seen.cursor, ["key"], "a cursor only at the review, which waits for its key");
    assert.ok(seen.backgrounds.includes(0xaaaa55), "the yellow flash reached the canvas");
    assert.ok(seen.backgrounds.includes(0xaa0055), "the red flash reached the canvas");
    assert.equal(await cursorShown(), true, "the review waits for its key");
    await game.press("Enter");
    assert.equal(await cursorShown(), false, "the chart after the run");
  });

  it("wakes nothing up while the finished chart waits for a key", async () => {
    const waits = () => game.page.evaluate(() => ({ waits: Module.twHost.waits, what: Module.twHost.waiting }));
    const before = await waits();
    assert.equal(before.what, "key");
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(await waits(), before);
  });
});
