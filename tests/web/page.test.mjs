// The page for a player without a mouse or without sight, and at every
// common window size: the screen's text in the accessibility tree as the
// session runner dumps it (the start, the menu, a judgement, the review),
// Tab and Shift+Tab moving the focus, which shows, and no scrolling.
import assert from "node:assert/strict";
import { readFileSync, rmSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";

import {
  GamePage,
  inOfficeKeys,
  kSettingsScript,
  kStartScript,
  openBrowser,
  runSession,
  startServer,
  temporaryDirectory,
} from "./harness.mjs";

// The first judgement comes after the step at year 4 (StepX 264), when
// that step's pause ran out: keys for the steps 41 to 264, then none.
const kRunKeys = inOfficeKeys("x");
const kBeforeJudgement = 264 - 40;

describe("the page for every player", () => {
  let server, browser, game, dumps;

  before(async () => {
    server = await startServer();
    browser = await openBrowser();
    game = new GamePage(browser.context.pages()[0] || (await browser.context.newPage()));
    const records = temporaryDirectory("page-records");
    dumps = runSession(records, [
      ...kStartScript,
      ...kSettingsScript,
      "type 1",
      "none 1",
      `type ${kRunKeys.slice(0, kBeforeJudgement).join("")}`,
      // The step's poll, which reads the last key typed, and its pause.
      "none 2",
      "dump judgement",
      `type ${kRunKeys.slice(kBeforeJudgement).join("")}`,
      "idle",
      "dump review",
    ]);
    rmSync(records, { recursive: true, force: true });
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.close();
    if (dumps) rmSync(dumps, { recursive: true, force: true });
  });

  const region = () => game.page.getByRole("region", { name: "Screen" });

  // The region's rows as the session's text dump holds them, and what the
  // accessibility tree makes of it, blanks run together.
  async function assertScreenText(dump) {
    const expected = readFileSync(path.join(dumps, `${dump}.txt`), "utf8");
    const rows = await region().evaluate((r) => Array.from(r.children, (row) => row.textContent + "\n").join(""));
    assert.equal(rows, expected, `${dump}: the rows of the screen's text`);
    const tree = (await region().ariaSnapshot()).replace(/\s+/g, " ");
    for (const line of expected.split("\n")) {
      const words = line.trim().replace(/\s+/g, " ");
      if (words) assert.ok(tree.includes(words), `${dump}: "${words}" in the accessibility tree:\n${tree}`);
    }
  }

  it("reads the screen's text out as the session dumps it: the start, the menu, a judgement, the review", async () => {
    await game.open(server.url);
    assert.equal(await region().getAttribute("aria-live"), "polite");
    await assertScreenText("language");
    await game.press("e");
    await game.type("Ada");
    await game.press("Enter");
    await assertScreenText("menu");
    await game.press("8", "y", "y", "1");
    await assertScreenText("menu_after_settings");

    const judgement = await game.playSteps([...kRunKeys.slice(0, kBeforeJudgement), null], "1");
    assert.equal(judgement.what, "time", "the judgement waits a while");
    await assertScreenText("judgement");
    // The rest of the run, the last step's pause left to run out.
    await game.playSteps(kRunKeys.slice(kBeforeJudgement));
    const review = await game.playSteps([null]);
    assert.equal(review.what, "key", "the review waits for the player");
    await assertScreenText("review");
    assert.deepEqual(game.errors, []);
  });

  it("lets Tab and Shift+Tab move the focus, shows it, and names the picture", async () => {
    const picture = game.page.getByRole("application", { name: "The game's screen: type to play" });
    await picture.focus();
    const before = await game.page.evaluate(() => ({ waits: Module.twHost.waits, text: Module.twHost.screenText }));
    const focused = () =>
      game.page.evaluate(() => {
        const e = document.activeElement;
        return e.id || e.textContent.trim();
      });
    const kSummary = "Records: the score list and the archives of recorded runs";
    const moves = [
      ["Tab", "keys-shown"],
      ["Tab", kSummary],
      ["Shift+Tab", "keys-shown"],
      ["Shift+Tab", "picture"],
    ];
    for (const [key, target] of moves) {
      await game.page.keyboard.press(key);
      assert.equal(await focused(), target, `${key} to ${target}`);
    }
    const shown = await picture.evaluate((canvas) => ({
      visible: canvas.matches(":focus-visible"),
      outline: getComputedStyle(canvas).outlineStyle,
      width: parseFloat(getComputedStyle(canvas).outlineWidth),
    }));
    assert.deepEqual(shown, { visible: true, outline: "solid", width: 3 }, "the focus shows");
    // The game saw none of it.
    const after = await game.page.evaluate(() => ({ waits: Module.twHost.waits, text: Module.twHost.screenText }));
    assert.deepEqual(after, before, "no key reached the game");
    // The records are reached and opened by the keyboard alone.
    for (const key of ["Tab", "Tab", "Enter", "Tab"]) await game.page.keyboard.press(key);
    assert.equal(await focused(), "download-all", "into the opened records");
    for (const key of ["Shift+Tab", "Enter"]) await game.page.keyboard.press(key);
    assert.equal(await game.page.locator("#records").getAttribute("open"), null, "closed again");
  });

  it("fits every common window without scrolling, the on-screen keys included", async () => {
    const sizes = [
      { width: 1366, height: 768 },
      { width: 1280, height: 800 },
      { width: 1920, height: 1080 },
      { width: 1000, height: 800 },
      { width: 800, height: 600 },
      { width: 1024, height: 600 },
      { width: 640, height: 480 },
    ];
    const measure = () =>
      game.page.evaluate(() => {
        const box = (selector) => document.querySelector(selector).getBoundingClientRect();
        const screen = box("#screen");
        return {
          scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
          bottom: Math.max(box("#records summary").bottom, box("#status").bottom, box("#keys").bottom),
          right: Math.max(box("#records summary").right, box("#keys").right, screen.right),
          height: innerHeight,
          width: innerWidth,
          ratio: screen.width / screen.height,
          screen: screen.width,
        };
      });
    for (const keys of [false, true]) {
      if (keys !== (await game.page.locator("#keys").isVisible())) await game.page.click("#keys-shown");
      for (const size of sizes) {
        await game.page.setViewportSize(size);
        await game.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const m = await measure();
        const label = `${size.width}×${size.height}${keys ? " with the on-screen keys" : ""}`;
        assert.equal(m.scrolls, false, `${label}: no scrolling`);
        assert.ok(m.bottom <= m.height && m.right <= m.width, `${label}: everything inside the window`);
        assert.ok(Math.abs(m.ratio - 4 / 3) < 0.01, `${label}: 4:3`);
        assert.ok(m.screen >= Math.min(640, size.width) * 0.55, `${label}: a picture of ${m.screen} px`);
      }
    }
    await game.page.click("#keys-shown");
    await game.page.setViewportSize({ width: 1000, height: 800 });
  });
});
