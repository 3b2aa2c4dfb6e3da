"use strict";
// The on-screen keys, for a device without a keyboard (shown at once on a
// touch screen; on request elsewhere): the keys the game's screens ask for,
// and a line to type a name or a number into with the device's own soft
// keyboard. Each is pressed through the same way in as a key of the
// keyboard (Module.twHost.press), so the game reads and records it alike.

const twKeys = (function () {
  // Each row: the keys by the names the README gives them, and the key
  // each presses (as a keydown event names it). The letters are those of
  // the languages (D E F A Y N S), of a run (S D B N F Q R P O), of the
  // review and after a run (L), and the answers (J, Y and O for yes, N).
  const letter = (name) => ({ name, key: name.toLowerCase() });
  const kRows = [
    "1234567890".split("").map(letter),
    "ABDEFJL".split("").map(letter),
    "NOPQRSY".split("").map(letter),
    [
      { name: "ENTER", key: "Enter" },
      { name: "ESC", key: "Escape" },
      { name: "Backspace", key: "Backspace" },
    ],
  ];
  // A key held down repeats, as on a keyboard: F held races through the
  // years, S or B held moves a lever on.
  const kRepeatAfterMs = 500;
  const kRepeatEveryMs = 80;
  const kHeld = 32;
  const kStored = "talerwerk-on-screen-keys";

  const panel = document.getElementById("keys");
  const toggle = document.getElementById("keys-shown");
  const lineForm = document.getElementById("line-form");
  const line = document.getElementById("line");

  const press = (key, flags = 0) => {
    if (window.Module && Module.twHost) Module.twHost.press(key, flags);
  };

  // Keys typed one at a time, each once the game waits again after the one
  // before, so that a long line never overfills the game's type-ahead.
  const queue = [];
  let typing = false;
  function typeNext(after) {
    if (queue.length === 0 || !window.Module || !Module.twHost || !Module.twHost.host) {
      typing = false;
      return;
    }
    typing = true;
    Module.twHost.whenWaiting((what, wait) => {
      press(queue.shift());
      typeNext(wait);
    }, after);
  }
  function type(keys) {
    queue.push(...keys);
    if (!typing) typeNext(-1);
  }

  // The line: its characters, then ENTER.
  function sendLine() {
    const text = line.value;
    line.value = "";
    type([...Array.from(text), "Enter"]);
  }

  function keyButton({ name, key }) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = name;
    button.dataset.key = key;
    let repeat = null;
    let pointerPress = false;
    const stop = () => {
      if (repeat !== null) clearTimeout(repeat);
      repeat = null;
    };
    const held = () => {
      press(key, kHeld);
      repeat = setTimeout(held, kRepeatEveryMs);
    };
    // A finger or a mouse presses at once and repeats while held; the
    // click that follows is the same press.
    button.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      pointerPress = true;
      stop();
      if (key === "Enter" && line.value) sendLine();
      else press(key);
      repeat = setTimeout(held, kRepeatAfterMs);
    });
    for (const end of ["pointerup", "pointercancel", "pointerleave"]) button.addEventListener(end, stop);
    button.addEventListener("contextmenu", (event) => event.preventDefault());
    // The keyboard's Enter or Space on a focused key.
    button.addEventListener("click", (event) => {
      if (pointerPress && event.detail > 0) {
        pointerPress = false;
        return;
      }
      pointerPress = false;
      if (key === "Enter" && line.value) sendLine();
      else press(key);
    });
    return button;
  }

  for (const keysOfRow of kRows) {
    const row = document.createElement("div");
    row.className = "row";
    for (const k of keysOfRow) row.appendChild(keyButton(k));
    panel.appendChild(row);
  }

  lineForm.addEventListener("submit", (event) => {
    event.preventDefault();
    sendLine();
  });

  function show(shown) {
    panel.hidden = !shown;
    toggle.setAttribute("aria-pressed", String(shown));
    twScreen.fit();
  }

  toggle.addEventListener("click", () => {
    const shown = panel.hidden;
    show(shown);
    try {
      localStorage.setItem(kStored, shown ? "shown" : "hidden");
    } catch (e) {
      // Kept for this visit only.
    }
  });

  let stored = null;
  try {
    stored = localStorage.getItem(kStored);
  } catch (e) {
    // No storage: the device decides.
  }
  const touch = window.matchMedia("(any-pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  show(stored ? stored === "shown" : touch);

  return { show, type };
})();
