#!/usr/bin/env bash
# Level 1 played without a lever key (F in every step): the player misses
# the limits of both periods, goes on as an observer, the review finds
# popular risings, and nothing is recorded; the after-run keys still work.
# The average poverty warns from year 8.5 on: each warning's flash is a read
# point, and a dump there shows the flash background.
#   session_out_of_office_test.sh TALERWERK_SESSION
set -u
session=$1
source "$(dirname "$0")/session_lib.sh"

fast=$(printf 'F%.0s' $(seq 561))
script=$work/fast.script
{
  echo "type e"
  echo "type Bo"
  echo "key enter"
  echo "type 1"
  echo "type ${fast:0:225}"
  echo "dump judgement1"
  echo "type ${fast:225:224}"
  echo "dump judgement2"
  # Keys up to step 516; from step 517, the first that may warn, no key: a
  # step's read points are then its poll, its pause, each warning's flash
  # and the silent tick after it.
  echo "type ${fast:449:28}"
  echo "none 2"
  echo "dump flash517"
  # The rest of step 517 and 55 steps of four read points each, then the
  # poll and pause of step 573, the first that may warn in red too.
  echo "none 224"
  echo "dump flash573_yellow"
  echo "none 2"
  echo "dump flash573_red"
  echo "none 1"
  echo "dump after_flashes"
  echo "type ${fast:534}"
  echo "idle"
  echo "dump review"
  echo "key enter"
  echo "idle"
  echo "dump played"
  # ENTER shows the review again; R then restarts the level and Q leaves it.
  echo "key enter"
  echo "idle"
  echo "dump review_again"
  echo "key enter"
  echo "idle"
  echo "type R"
  echo "dump restarted"
  echo "type q"
  echo "idle"
  echo "dump menu"
  echo "key esc"
} >"$script"

session_ok "$work/a" "$script"
out=$work/a/out

expect_row "$out/judgement1.txt" 1 ""
expect_row "$out/judgement1.txt" 10 "                           Present employment is  63 %"
expect_row "$out/judgement1.txt" 12 "                    This is below the promised limit of 70 %"
expect_row "$out/judgement1.txt" 15 "                           Poverty came up to  33  %"
expect_row "$out/judgement1.txt" 17 "                    This is above the promised limit of 17 %"
expect_row "$out/judgement1.txt" 21 "                             You are NOT reelected"
expect_row "$out/judgement1.txt" 23 "           You may proceed the game as an observer by pressing ←┘ENTER"

expect_row "$out/judgement2.txt" 6 "                        of the present Period of Office"
expect_row "$out/judgement2.txt" 10 "                          Present employment is  43 %"
expect_row "$out/judgement2.txt" 21 ""
expect_row "$out/judgement2.txt" 22 "           You may proceed the game as an Observer by pressing ←┘ENTER."

expect_row "$out/review.txt" 1 ""
expect_row "$out/review.txt" 5 "                      of the present half Period of Office"
expect_row "$out/review.txt" 14 "             AVERAGE poverty over the last two years amounted to  55  %"
expect_row "$out/review.txt" 15 "                This is more than people can bear in the long run"
expect_row "$out/review.txt" 16 "     Imagine: during the last two years 55 % of the population had no income!"
expect_row "$out/review.txt" 18 "                       Popular risings marked this period"
expect_row "$out/review.txt" 20 ""
cmp -s "$out/review.txt" "$out/review_again.txt" || fail "ENTER after the run shows the same review"

# The background of each dump at pixel (0, 0), which nothing draws on.
background() { convert "$1" -format '%[hex:p{0,0}]' info:; }
for c in "flash517 AAAA55" "flash573_yellow AAAA55" "flash573_red AA0055" "after_flashes 000000" "played 000000"; do
  set -- $c
  [ "$(background "$out/$1.png")" = "$2" ] || fail "$1 shows the background $2, not $(background "$out/$1.png")"
done
expect_row "$out/flash517.txt" 4 "                                    Observer"

expect_row "$out/played.txt" 4 "                                    Observer"
expect_row "$out/played.txt" 8 "                                                            SCORE 130"
# After R the chart starts over, without the observer label.
expect_row "$out/restarted.txt" 4 ""
expect_in "$out/restarted.txt" "LEVEL 1"
expect_row "$out/menu.txt" 23 "   press ←┘ENTER for unchanged level 1"

[ -z "$(ls -A "$work/a/records")" ] || fail "nothing is recorded: $(ls -A "$work/a/records")"

finish
