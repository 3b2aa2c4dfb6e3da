"use strict";
// The page around the game: the canvas the game draws on, the screen's text
// for a screen reader, a status line, the on-screen keys, and the records
// (download them; load an archive into them). The game itself starts from
// talerwerk.js.

// A class's address (/c/CODE/ on the class's server): the server keeps
// the records, and the browser a copy of what it gave, under the class's
// own directory.
const kClassCode = (/^\/c\/([0-9A-HJKMNP-TV-Z]{16})\//.exec(location.pathname) || [])[1] || null;

var Module = (function () {
  // The program's .wasm, by the name the site gives it (one with its
  // content's hash), as the page's script tag names it.
  const program = document.currentScript && document.currentScript.dataset.program;
  const statusLine = document.getElementById("status");
  const picture = document.getElementById("picture");
  // What the status line says when it has nothing new to say: why the
  // records cannot be kept, if they cannot; in a class, the class and the
  // games that wait to be sent to it.
  let standing = "";
  let inClass = "";
  let waiting = 0;
  let unkept = false;
  const say = (text) => {
    statusLine.textContent = text;
  };
  const stand = () => {
    const showing = statusLine.textContent === standing;
    const parts = [inClass];
    if (waiting > 0)
      parts.push(
        (waiting === 1 ? "1 game waits" : waiting + " games wait") +
          " in this browser to be sent to the class; it is sent as soon as the class can be reached."
      );
    if (unkept) parts.push("This browser's storage cannot keep them: leave this page open until they are sent.");
    standing = parts.filter((p) => p).join(" ");
    if (showing) say(standing);
  };
  return {
    recordsPlace: kClassCode
      ? { directory: "/class/" + kClassCode, server: true, address: location.origin + "/c/" + kClassCode + "/" }
      : undefined,
    // A game kept in this browser that reached the class meanwhile.
    onDelivered(status, body) {
      if (status >= 200 && status < 300 && body && Number.isInteger(body.number))
        say("A game kept in this browser has reached the class: it is number " + body.number + " in the score list.");
      else
        say(
          "A game kept in this browser was not taken by the class: " +
            (body && typeof body.reason === "string" ? body.reason : "the answer was " + status) +
            "."
        );
    },
    onDeliveriesWaiting(count) {
      waiting = count;
      stand();
    },
    onDeliveriesUnkept() {
      unkept = true;
      stand();
    },
    // The class's name, once the server has said it.
    setClass(name) {
      inClass = "You play in the class " + name + ": your games go to its score list.";
      stand();
    },
    canvas: picture,
    locateFile: (file, prefix) => prefix + (file === "talerwerk.wasm" && program ? program : file),
    cursorCanvas: document.getElementById("cursor"),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() {
      const why = Module.twRecords && Module.twRecords.loadError;
      if (why) standing = "The records cannot be kept on this page: " + why + ".";
      say(standing || "Type to play.");
      twScreen.showNotice("");
      setRecordsState("open");
      picture.focus();
    },
    onGameEnded() {
      setRecordsState("ended");
      say("The game has ended. Reload the page to play again.");
    },
    onRecordsBusy() {
      say("");
      twScreen.showNotice(
        "The game is open in another tab or window of this browser; it starts here once that one is closed."
      );
    },
    onRecordsStored() {
      if (document.getElementById("records").open) listRecords();
    },
    // A key for the game: what the status line said is old news.
    onGameKey() {
      if (statusLine.textContent !== standing) say(standing);
    },
    onScreenText: (text) => twScreen.showText(text),
    onAbort(what) {
      say("The game has stopped: " + what);
    },
    say,
  };
})();

// The records can be seen and changed only while the game plays on this
// page: before, another page may hold them (and this one has not read
// them yet); after its end, another page may take them over.
let recordsState = "waiting";
const kRecordsUnavailable = {
  waiting: "The records are shown here once the game has started on this page.",
  ended: "The game has ended on this page: reload it to see the records.",
};

function setRecordsState(state) {
  recordsState = state;
  document.getElementById("records-panel").disabled = state !== "open";
  if (state !== "open") document.getElementById("archive-number").value = "";
  listRecords();
}

const kRecords = "/records";
// Larger than any archive (562 short lines); a bigger file is not one.
const kLargestArchive = 64 * 1024;

function recordNames() {
  const FS = Module.FS;
  if (!FS) return [];
  let names;
  try {
    names = FS.readdir(kRecords);
  } catch (e) {
    return [];
  }
  const plotNumber = (name) => {
    const m = /^plot (\d+)$/i.exec(name);
    return m ? Number(m[1]) : -1;
  };
  // Names from a dot on are the directory's own (temporaries of a write).
  return names
    .filter((name) => !name.startsWith(".") && FS.isFile(FS.stat(kRecords + "/" + name).mode))
    .sort((a, b) => plotNumber(a) - plotNumber(b) || (a < b ? -1 : a > b ? 1 : 0));
}

function readRecord(name) {
  return Module.FS.readFile(kRecords + "/" + name);
}

function offerDownload(name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type: type || "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// An uncompressed tar archive (POSIX ustar) of the named files.
function tarOf(files) {
  const encoder = new TextEncoder();
  const blocks = [];
  const field = (header, offset, length, text) => {
    const bytes = encoder.encode(text);
    header.set(bytes.subarray(0, length), offset);
  };
  const octal = (value, length) => value.toString(8).padStart(length - 1, "0") + "\0";
  const now = Math.floor(Date.now() / 1000);
  for (const { name, bytes } of files) {
    if (encoder.encode(name).length > 100) continue;
    const header = new Uint8Array(512);
    field(header, 0, 100, name);
    field(header, 100, 8, octal(0o644, 8));
    field(header, 108, 8, octal(0, 8));
    field(header, 116, 8, octal(0, 8));
    field(header, 124, 12, octal(bytes.length, 12));
    field(header, 136, 12, octal(now, 12));
    field(header, 148, 8, "        ");
    field(header, 156, 1, "0");
    field(header, 257, 6, "ustar\0");
    field(header, 263, 2, "00");
    let sum = 0;
    for (const b of header) sum += b;
    field(header, 148, 8, sum.toString(8).padStart(6, "0") + "\0 ");
    blocks.push(header, bytes);
    const pad = (512 - (bytes.length % 512)) % 512;
    if (pad) blocks.push(new Uint8Array(pad));
  }
  blocks.push(new Uint8Array(1024));
  return new Blob(blocks, { type: "application/x-tar" });
}

function listRecords() {
  const list = document.getElementById("record-files");
  list.textContent = "";
  if (recordsState !== "open") {
    const item = document.createElement("li");
    item.textContent = kRecordsUnavailable[recordsState];
    list.appendChild(item);
    return;
  }
  const names = recordNames();
  if (names.length === 0) {
    const item = document.createElement("li");
    item.textContent = "No records yet: a run played to its end is recorded.";
    list.appendChild(item);
  }
  for (const name of names) {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "Download " + name;
    button.dataset.record = name;
    button.addEventListener("click", () => offerDownload(name, readRecord(name)));
    item.appendChild(button);
    list.appendChild(item);
  }
  const number = document.getElementById("archive-number");
  if (!number.value) number.value = String(nextArchiveNumber(names));
}

// The number after the highest archive or counter there is, as the game
// would number its next run; 99 at most.
function nextArchiveNumber(names) {
  let highest = 0;
  for (const name of names) {
    const m = /^plot (\d+)$/i.exec(name);
    if (m) highest = Math.max(highest, Number(m[1]));
  }
  try {
    const counter = new TextDecoder().decode(readRecord("NR"));
    const n = Number.parseInt(counter, 10);
    if (Number.isFinite(n)) highest = Math.max(highest, n);
  } catch (e) {
    // No counter yet.
  }
  return Math.min(highest + 1, 99);
}

// What is wrong with the bytes as an archive named `name`; "" when nothing is.
function archiveFault(bytes, name) {
  const m = Module;
  const content = m._malloc(bytes.length + 1);
  const nameSize = m.lengthBytesUTF8(name) + 1;
  const namePtr = m._malloc(nameSize);
  const faultSize = 512;
  const fault = m._malloc(faultSize);
  try {
    m.HEAPU8.set(bytes, content);
    m.stringToUTF8(name, namePtr, nameSize);
    m._tw_web_archive_fault(content, bytes.length, namePtr, fault, faultSize);
    return m.UTF8ToString(fault);
  } finally {
    m._free(fault);
    m._free(namePtr);
    m._free(content);
  }
}

async function loadArchive(file, number) {
  const say = Module.say;
  if (recordsState !== "open") return say(kRecordsUnavailable[recordsState]);
  if (!file) return say("Choose an archive file first.");
  if (!Number.isInteger(number) || number < 1 || number > 99)
    return say("An archive's number is a whole number from 1 to 99.");
  if (file.size > kLargestArchive) return say(file.name + " was not loaded: it is too large for an archive.");
  const bytes = new Uint8Array(await file.arrayBuffer());
  const name = "Plot " + number;
  const fault = archiveFault(bytes, name);
  if (fault) return say(file.name + " was not loaded: " + fault);

  const FS = Module.FS;
  const sameName = (n) => n.toLowerCase() === name.toLowerCase();
  const asked = recordNames().find(sameName);
  if (asked && !window.confirm(asked + " is in the records already. Replace it with " + file.name + "?"))
    return say(file.name + " was not loaded.");
  // The game may be in the middle of a recording: the archive is written in
  // a turn of its own, behind the game's.
  if (Module.twRecords.writers > 0) say("Waiting for the game to finish writing its records…");
  const outcome = await Module.twRecords.exclusive(async () => {
    const existing = recordNames().find(sameName);
    if (existing !== asked) return { why: "the records changed meanwhile; try again" };
    const target = existing || name;
    const path = kRecords + "/" + target;
    const before = existing ? FS.readFile(path) : null;
    FS.writeFile(path, bytes);
    const why = await Module.twRecords.store();
    if (why) {
      // Nothing is kept that the storage did not take, and nothing goes
      // that this did not write.
      if (before) FS.writeFile(path, before);
      else FS.unlink(path);
      await Module.twRecords.store();
    }
    return { why, target };
  });
  if (outcome.why) return say(file.name + " was not loaded: " + outcome.why + ".");
  const target = outcome.target;
  listRecords();
  say(file.name + " is loaded as " + target + ": type " + number + " in the score list to redraw it.");
}

// In a class the records are the class's: they are seen in the game's score
// list, and the teacher has them all.
if (kClassCode) {
  document.getElementById("records").hidden = true;
  fetch("api/class", { cache: "no-store" })
    .then((response) => (response.ok ? response.json() : null))
    .then((info) => {
      if (info && typeof info.name === "string") Module.setClass(info.name);
    })
    .catch(() => {});
}

document.getElementById("records").addEventListener("toggle", (event) => {
  if (event.target.open) listRecords();
});
// The panel says why it is empty from the first moment: the toggle event
// comes a task after the panel opens, and a page that waits for another may
// never reach a state of its own before the player looks.
listRecords();

document.getElementById("download-all").addEventListener("click", () => {
  if (recordsState !== "open") return;
  const files = recordNames().map((name) => ({ name, bytes: readRecord(name) }));
  offerDownload("talerwerk-records.tar", tarOf(files), "application/x-tar");
});

document.getElementById("load-archive").addEventListener("submit", (event) => {
  event.preventDefault();
  const file = document.getElementById("archive-file").files[0];
  const number = Number(document.getElementById("archive-number").value);
  loadArchive(file, number).catch((error) => Module.say("The archive was not loaded: " + error.message));
});

// A click on the picture gives it the keyboard back, and so does a click on
// a button or on the records' heading: typing goes on into the game.
document.getElementById("screen").addEventListener("click", () => Module.canvas.focus());
document.addEventListener("click", (event) => {
  const control = event.target.closest && event.target.closest("button, summary");
  if (control && event.detail > 0) setTimeout(() => Module.canvas.focus(), 0);
});
