// The teacher's pages work without this script; it only asks before a run
// is removed or the class is closed, and keeps the comparison to two runs.
"use strict";

document.addEventListener("click", (event) => {
  const button = event.target.closest("button[data-confirm]");
  if (button && !window.confirm(button.dataset.confirm)) event.preventDefault();
});

document.addEventListener("submit", (event) => {
  const form = event.target;
  if (form.dataset.confirm && !window.confirm(form.dataset.confirm)) event.preventDefault();
});

document.addEventListener("change", (event) => {
  const box = event.target;
  if (!(box instanceof HTMLInputElement) || box.type !== "checkbox" || box.form?.id !== "compare") return;
  const ticked = [...document.querySelectorAll('input[type="checkbox"][form="compare"]:checked')];
  // A third tick unticks another, so that two stay ticked.
  if (ticked.length > 2) {
    const other = ticked.find((t) => t !== box);
    if (other) other.checked = false;
  }
});
