#!/usr/bin/env bash
# The game's window on a real X server (Xvfb, 1280 × 1024), looked at from
# outside through screenshots: it opens at 1280 × 960 with every column of
# the picture a whole number of window columns wide, shows no text cursor on
# the chart, and F11 and Alt+Enter switch to the full screen and back under a
# window manager (openbox); without one, where the full screen never comes,
# the picture stays whole in the window. Skipped (77) where Xvfb, openbox,
# xdotool, xwininfo or ImageMagick is missing.
#   window_manager_test.sh TALERWERK
set -u
game=$(realpath "$1")
for tool in Xvfb openbox xdotool xwininfo import convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

# An X server of its own: it names its display once it is ready.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "SKIP: Xvfb did not start"; exit 77; }
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$work/data
mkdir -p "$work/play"

window=""
game_pid=""
start_game() {
  (cd "$work/play" && exec "$game" 2>>"$work/game.log") &
  game_pid=$!
  pids+=("$game_pid")
  window=$(timeout 10 xdotool search --sync --name '^TALERWERK$' | head -1)
  [ -n "$window" ] || { echo "FAIL: the window did not open"; cat "$work/game.log"; exit 1; }
  sleep 0.5
}
stop_game() {
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
}
press() {
  xdotool key --window "$window" "$@"
  sleep 0.7
}
# size: the window's width x height, as the X server has it.
size() { xwininfo -id "$window" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'; }
# picture_rows COLOUR: the first and last screen row where column 640 shows
# COLOUR (hex RGB), the background of the screen shown.
picture_rows() {
  import -window root "$work/root.png"
  convert "$work/root.png" -crop 1x1024+640+0 +repage txt:- |
    awk -v c="#$1" 'NR > 1 && index($0, c) { if (first == "") first = NR - 2; last = NR - 2 } END { print first, last }'
}
# crisp SHOT COLUMNS: the picture, COLUMNS wide, fills whole window columns:
# sampling one window column per picture column and stretching it back out
# changes no pixel.
crisp() {
  convert "$1" -sample "$2x960!" -sample "1280x960!" "$work/resampled.png"
  [ "$(compare -metric AE "$1" "$work/resampled.png" null: 2>&1)" = 0 ]
}

# --- under a window manager ---
openbox >/dev/null 2>&1 &
pids+=($!)
openbox_pid=$!
sleep 1
start_game
[ "$(size)" = 1280x960 ] || fail "the window opens at 1280x960, not $(size)"
top=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
windowed="$top $((top + 959))"
light_blue=5555FF  # the language screen's background in the narrow layout
[ "$(picture_rows $light_blue)" = "$windowed" ] || fail "the picture fills the window: rows $(picture_rows $light_blue)"
import -window "$window" "$work/language.png"
crisp "$work/language.png" 320 || fail "the narrow layout is four window columns to a pixel"

for toggle in F11 alt+Return; do
  press "$toggle"
  [ "$(size)" = 1280x1024 ] || fail "$toggle: the window fills the screen, not $(size)"
  # 4:3 in the middle of the screen, bars above and below.
  [ "$(picture_rows $light_blue)" = "32 991" ] || fail "$toggle: the picture is the screen's 4:3: rows $(picture_rows $light_blue)"
  press "$toggle"
  [ "$(size)" = 1280x960 ] || fail "$toggle again: the window is back at 1280x960, not $(size)"
  [ "$(picture_rows $light_blue)" = "$windowed" ] || fail "$toggle again: the picture fills the window: rows $(picture_rows $light_blue)"
done

# The chart of a run: no cursor beside its score, where the line that
# writes the score leaves it (row 9, column 1), and two window columns to
# each of its pixels.
xdotool type --window "$window" --delay 100 eAda
press Return
press 1
sleep 1.5
import -window "$window" "$work/chart.png"
crisp "$work/chart.png" 640 || fail "the wide layout is two window columns to a pixel"
[ "$(convert "$work/chart.png" -crop 16x44+0+302 +repage -unique-colors txt:- | tail -n +2 | wc -l)" = 1 ] ||
  fail "no cursor at row 9, column 1 of the chart"
stop_game
kill "$openbox_pid" 2>/dev/null
wait "$openbox_pid" 2>/dev/null

# --- without a window manager: the full screen is asked for and never comes ---
sleep 0.5
start_game
[ "$(picture_rows $light_blue)" = "32 991" ] || fail "the window sits in the middle: rows $(picture_rows $light_blue)"
for toggle in F11 F11 alt+Return alt+Return; do
  press "$toggle"
  [ "$(size)" = 1280x960 ] || fail "$toggle without a window manager: the window keeps 1280x960, not $(size)"
  [ "$(picture_rows $light_blue)" = "32 991" ] ||
    fail "$toggle without a window manager: the picture stays whole in the window: rows $(picture_rows $light_blue)"
done
stop_game

if [ "$failures" != 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "window_manager_test: all checks passed"
