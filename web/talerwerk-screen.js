"use strict";
// The size of the game's screen on the page: the largest 4:3 picture that
// the window holds above the status line, as an EGA monitor stretched both
// layouts over its whole tube. Where there is room for it, the picture is a
// whole multiple of 640 device pixels wide, so that both layouts (640 and
// 320 pixels wide) scale by whole numbers across and every column stays
// crisp; a window too small for that gets the largest picture it holds,
// scaled smoothly, since dropping columns would make the text unreadable.

(function () {
  const screen = document.getElementById("screen");
  const status = document.getElementById("status");
  const kColumns = 640;

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const style = getComputedStyle(status);
    const statusHeight = status.offsetHeight + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
    const room = Math.max(0, Math.min(document.documentElement.clientWidth, ((window.innerHeight - statusHeight) * 4) / 3));
    const multiple = Math.floor((room * ratio) / kColumns);
    const crisp = multiple >= 1;
    screen.style.width = `${crisp ? (multiple * kColumns) / ratio : room}px`;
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

  window.addEventListener("resize", fit);
  watchRatio();
  fit();
})();
