#!/usr/bin/env bash
# The game's budgets, measured on the game itself: in a real window under
# Xvfb, the time from its start to its first picture (budget 100 ms), its
# resident memory (25 MB) and the CPU it takes while it waits for the player
# at the language screen, the name prompt, the menu and after a run (0.5 % of
# a core), and how often it is woken after a run (less than once a second:
# nothing changes there until a key comes); and headless, a whole session
# script that plays level 1 through to the review (50 ms).
#
#   bash bench/sdl/game_budget.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR defaults to build-release (configured as a Release build when it
# is missing); SECONDS is how long each wait is measured (default 10). Xvfb
# and xdotool are installed when missing; only this script needs them.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
seconds=${2:-10}

missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xdotool >/dev/null || missing+=(xdotool)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi
[ -d "$build" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target talerwerk talerwerk-session first_picture_probe >/dev/null
game=$PWD/$build/src/app/talerwerk
runner=$PWD/$build/src/app/talerwerk-session
probe=$PWD/$build/bench/sdl/first_picture_probe.so

source tests/e2e/session_lib.sh  # level1_keys, and $work
xvfb=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

over=0
verdict() {  # verdict WHAT VALUE BUDGET UNIT
  if awk -v v="$2" -v b="$3" 'BEGIN { exit !(v < b) }'; then
    printf '%-52s %8s %s (budget %s)\n' "$1" "$2" "$4" "$3"
  else
    printf '%-52s %8s %s (budget %s) OVER BUDGET\n' "$1" "$2" "$4" "$3"
    over=1
  fi
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
maximum() { sort -n | tail -1; }

# A display of our own.
display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

# A play directory of its own, so that nothing lands in the player's.
play=$work/play
mkdir -p "$play" "$work/data"
cp data/tal*.dos "$play/"
export XDG_DATA_HOME=$work/data

# start_game: starts the game in the play directory; $game_pid, and the
# milliseconds to its first picture in $first_ms.
start_game() {
  rm -f "$work/first"
  local start
  start=$(date +%s%N)
  (cd "$play" && FIRST_PICTURE_REPORT=$work/first LD_PRELOAD=$probe exec "$game" 2>>"$work/game.log") &
  game_pid=$!
  for _ in $(seq 500); do [ -s "$work/first" ] && break; sleep 0.01; done
  [ -s "$work/first" ] || { echo "the game showed no picture in 5 s"; exit 1; }
  first_ms=$(awk -v a="$start" -v b="$(cat "$work/first")" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
}
stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
# cpu_percent: the share of a core the game takes over $seconds.
cpu_percent() {
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
# wakeups_per_second: how often the game's threads were woken over
# $seconds (their context switches, those of threads gone meanwhile aside).
switches() { cat /proc/"$game_pid"/task/*/status 2>/dev/null | awk '/ctxt_switches:/ { n += $2 } END { print n + 0 }'; }
wakeups_per_second() {
  local before after
  before=$(switches)
  sleep "$seconds"
  after=$(switches)
  awk -v n="$((after - before))" -v s="$seconds" 'BEGIN { printf "%.1f", n / s }'
}
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status"; }

: >"$work/starts"
for _ in $(seq 10); do
  start_game
  echo "$first_ms" >>"$work/starts"
  stop_game
done
verdict "start to first picture, median of 10" "$(median <"$work/starts")" 100 ms
verdict "start to first picture, slowest of 10" "$(maximum <"$work/starts")" 100 ms

start_game
window=$(xdotool search --sync --name '^TALERWERK$' | head -1)
xdotool windowfocus --sync "$window"
sleep 1
verdict "resident memory at the language screen" "$(rss_mb)" 25 MB
verdict "CPU waiting at the language screen" "$(cpu_percent)" 0.5 "% of a core"
xdotool type e
sleep 0.5
verdict "CPU waiting at the name prompt" "$(cpu_percent)" 0.5 "% of a core"
xdotool type Bench
xdotool key Return
sleep 0.5
verdict "CPU waiting at the main menu" "$(cpu_percent)" 0.5 "% of a core"

# The after-run loop of a redraw: the sample archive, picked in the score
# list, is redrawn at once (a redraw does not wait), and the loop then polls
# for the next key. A played run ends in the same loop.
cp data/sample-archive "$play/Plot 1"
xdotool type 7
sleep 0.5
xdotool type 1
xdotool key Return
sleep 1
verdict "resident memory after a redraw" "$(rss_mb)" 25 MB
verdict "CPU waiting after a redraw" "$(cpu_percent)" 0.5 "% of a core"
verdict "wake-ups a second waiting after a redraw" "$(wakeups_per_second)" 1 "a second"
awk '/^VmHWM:/ { printf "(peak resident memory %.1f MB)\n", $2 / 1024 }' "/proc/$game_pid/status"
xdotool type q
xdotool key Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$game_pid" 2>/dev/null && echo "the game did not end at ESC"
[ -e "$play/Score" ] && echo "the redraw wrote a score line"
stop_game

# Headless: a whole level through to the review, as the session tests run it.
{
  echo "type e"
  echo "type Ada"
  echo "key enter"
  echo "type 1"
  echo "type $(level1_keys)"
  echo "idle"
  echo "key enter"
  echo "idle"
} >"$work/level1.script"
# One run first, not counted, brings the runner into the page cache.
mkdir -p "$work/warm"
"$runner" --dir "$work/warm" --out "$work/warm" "$work/level1.script"
: >"$work/sessions"
for i in $(seq 20); do
  mkdir -p "$work/s$i"
  start=$(date +%s%N)
  "$runner" --dir "$work/s$i" --out "$work/s$i" "$work/level1.script"
  end=$(date +%s%N)
  [ -s "$work/s$i/Score" ] || { echo "the headless run was not recorded"; exit 1; }
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }' >>"$work/sessions"
done
verdict "headless level-1 session, median of 20" "$(median <"$work/sessions")" 50 ms
verdict "headless level-1 session, slowest of 20" "$(maximum <"$work/sessions")" 50 ms
exit "$over"
