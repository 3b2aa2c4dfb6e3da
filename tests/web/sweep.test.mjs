// The web build's model and number forms against the native build's: the
// same sweep of archives (every level, levers driven to their ends and back,
// keys at random, agreements at the edges and beyond) and of numbers must
// come out the same, byte for byte, so that a run recorded in a window
// redraws to the same bits in a browser.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";

// The two sweeps, as scripts/web-test.sh builds them (no browser needed).
function program(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the web tests through scripts/web-test.sh`);
  return value;
}

function sweep(command, args) {
  const result = spawnSync(command, args, { encoding: "utf8" });
  assert.equal(result.status, 0, `${command} ${args.join(" ")} ended with ${result.status}: ${result.stderr}`);
}

test("the web build's model gives the native build's curves and numbers, byte for byte", () => {
  const dir = mkdtempSync(path.join(tmpdir(), "tw-web-sweep-"));
  try {
    const nativeFile = path.join(dir, "native.txt");
    const webFile = path.join(dir, "web.txt");
    sweep(program("TW_SWEEP"), [nativeFile]);
    sweep(process.execPath, [program("TW_SWEEP_WEB"), webFile]);
    const native = readFileSync(nativeFile);
    const web = readFileSync(webFile);
    if (!native.equals(web)) {
      const a = native.toString("latin1").split("\n");
      const b = web.toString("latin1").split("\n");
      let line = 0;
      while (line < a.length && a[line] === b[line]) ++line;
      const run = a.slice(0, line + 1).findLast((l) => l.startsWith("#"));
      assert.fail(`line ${line + 1} differs (${run}):\n  native: ${a[line]}\n  web:    ${b[line]}`);
    }
    const text = native.toString("latin1");
    assert.equal(text.match(/^# level /gm).length, 4 * 8 * 12, "every run of the sweep");
    assert.ok(!/unreadable/.test(text), "every archive of the sweep reads back");
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
