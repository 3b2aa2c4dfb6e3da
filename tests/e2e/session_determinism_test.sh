#!/usr/bin/env bash
# The same script gives the same bytes: every dump (text and picture), the
# records and the tone log, run after run. The script records a level-1 run,
# redraws it, and lets level 4 run by itself with music and curve letters.
#   session_determinism_test.sh TALERWERK_SESSION
set -u
session=$1
source "$(dirname "$0")/session_lib.sh"

keys=$(level1_keys)
script=$work/script
{
  echo "type e"
  echo "type Cy"
  echo "key enter"
  echo "type 1"
  echo "type $keys"
  echo "idle"
  echo "key enter"
  echo "idle"
  echo "dump played"
  echo "type L"
  echo "idle"
  echo "type 1"
  echo "key enter"
  echo "idle"
  echo "dump redraw"
  echo "type q"
  echo "idle"
  # Settings: letters beside the curves, and music.
  echo "type 8yy3"
  echo "idle"
  echo "dump menu"
  # Level 4 without an agreement and without a key: the music paces the
  # steps and the judgements close by themselves; the read points left over
  # pass at the review, which waits for a key.
  echo "type 4"
  echo "key enter"
  echo "none 6000"
  echo "dump review"
  echo "key enter"
  echo "idle"
  echo "dump level4"
  echo "type q"
  echo "idle"
  echo "key esc"
} >"$script"

for run in 1 2; do
  session "$work/run$run" "$script" --tones "$work/run$run/tones"
  [ "$status" = 0 ] || fail "run $run exits with 0, not $status: $(cat "$work/run$run/err")"
done
[ -s "$work/run1/tones" ] || fail "the runs sound"
expect_in "$work/run1/out/level4.txt" "LEVEL 4"
expect_in "$work/run1/out/review.txt" "J U D G E M E N T"
[ -e "$work/run1/records/Plot 1" ] || fail "the level-1 run is recorded"
for f in out/played.txt out/played.png out/redraw.txt out/redraw.png out/menu.txt out/menu.png \
         out/review.txt out/review.png out/level4.txt out/level4.png \
         records/NR records/Score "records/Plot 1" tones; do
  cmp -s "$work/run1/$f" "$work/run2/$f" || fail "$f is the same in both runs"
done
[ "$(ls "$work/run1/records")" = "$(ls "$work/run2/records")" ] || fail "the same records in both runs"

# The comparison sees a difference where there is one: another start time
# gives another score line and nothing else in the records.
session "$work/later" "$script" --tones "$work/later/tones" --time 09:30:00
cmp -s "$work/run1/records/Score" "$work/later/records/Score" && fail "the score line holds the time"
cmp -s "$work/run1/records/Plot 1" "$work/later/records/Plot 1" || fail "the archive does not hold the time"

finish
