"use strict";
// The game's screen on the page: its size, its text for a screen reader and
// a notice over it.
//
// The size: the largest 4:3 picture that the window holds beside the rest
// of the page (the status line, the on-screen keys, the records' heading),
// as an EGA monitor stretched both layouts over its whole tube, so that the
// page never needs scrolling. Where there is room for it, the picture is a
// whole multiple of 640 device pixels wide, so that both layouts (640 and
// 320 pixels wide) scale by whole numbers across and every column stays
// crisp; a window too small for that gets the largest picture it holds,
// scaled smoothly, since dropping columns would make the text unreadable.
// On a screen of fine pixels the picture takes the room it has unless a
// whole multiple comes close to it.
// The on-screen keys go below the picture, or beside it where that leaves
// the larger picture (a wide window).

const twScreen = (function () {
  const screen = document.getElementById("screen");
  const status = document.getElementById("status");
  const keys = document.getElementById("keys");
  const controls = document.querySelector(".controls");
  const records = document.getElementById("records");
  const textRegion = document.getElementById("screen-text");
  const notice = document.getElementById("notice");
  const kColumns = 640;
  // On a screen of fine pixels (a phone's, most often) a picture scaled
  // smoothly is as sharp to the eye, so there the whole multiple is taken
  // only where it leaves little of the room unused.
  const kFinePixels = 2;
  const kFineShare = 0.8;
  const kKeysBesideEm = 20;

  // The height an element takes with its margins.
  const outerHeight = (element) => {
    const style = getComputedStyle(element);
    return element.offsetHeight + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
  };

  // The records' heading only: opened, the records may take the page
  // further down.
  const controlsHeight = () => {
    const opened = records.open ? records.offsetHeight - records.querySelector("summary").offsetHeight : 0;
    return outerHeight(controls) - opened;
  };

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight;
    const rest = outerHeight(status) + controlsHeight() + parseFloat(getComputedStyle(screen).marginTop);
    const largest = (w, h) => Math.max(0, Math.min(w, (h * 4) / 3));
    let room = largest(width, height - rest);
    let beside = false;
    if (!keys.hidden) {
      const em = parseFloat(getComputedStyle(document.documentElement).fontSize);
      const below = largest(width, height - rest - outerHeight(keys));
      const besideRoom = largest(width - kKeysBesideEm * em, height - rest);
      beside = besideRoom > below;
      room = beside ? besideRoom : below;
    }
    document.body.classList.toggle("keys-beside", beside);
    const multiple = Math.floor((room * ratio) / kColumns);
    const crispWidth = (multiple * kColumns) / ratio;
    const crisp = multiple >= 1 && (ratio < kFinePixels || crispWidth >= kFineShare * room);
    screen.style.width = `${crisp ? crispWidth : room}px`;
    screen.classList.toggle("crisp", crisp);
  }

  // A change of zoom or of screen changes the device pixels per CSS pixel.
  function watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener(
      "change",
      () => {
        fit();
        watchRatio();
      },
      { once: true }
    );
  }

  // The rest of the page changes its height with what it shows: a longer
  // status line, the keys shown or hidden.
  let fitting = false;
  const fitSoon = () => {
    if (fitting) return;
    fitting = true;
    requestAnimationFrame(() => {
      fitting = false;
      fit();
    });
  };
  if (typeof ResizeObserver !== "undefined") {
    const observer = new ResizeObserver(fitSoon);
    for (const element of [status, keys, controls]) observer.observe(element);
  }
  window.addEventListener("resize", fit);
  records.addEventListener("toggle", fitSoon);
  watchRatio();
  fit();

  // The screen's text, one element a row, so that a screen reader hears
  // the rows that changed (a menu, a judgement; in a run, the score).
  const rows = [];
  function showText(text) {
    const lines = text.split("\n");
    if (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
    while (rows.length < lines.length) {
      const row = document.createElement("div");
      textRegion.appendChild(row);
      rows.push(row);
    }
    rows.forEach((row, i) => {
      const line = i < lines.length ? lines[i] : "";
      if (row.textContent !== line) row.textContent = line;
    });
  }

  // The text of the screen as shown: its rows, each ended by a line feed.
  const text = () => rows.map((row) => row.textContent + "\n").join("");

  // A notice over the picture; none for an empty text.
  function showNotice(words) {
    notice.textContent = words;
    notice.hidden = !words;
  }

  return { fit, showText, text, showNotice };
})();
