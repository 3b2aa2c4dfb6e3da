#!/usr/bin/env bash
# A recording that goes wrong at each of its calls that write: a preloaded
# shim makes the call fail (as on a full or broken disk), or kills the game
# there (torn: half of a write reaches the disk first). Afterwards the
# records hold only whole files that agree; a run that said nothing is
# recorded, one whose archive or score line could not be written is not,
# one whose counter could not be written is; and the next recording works
# and leaves no temporary. One more: another game appends to the score list
# just before this one's flush fails, and its line is kept whole.
#   records_fault_test.sh TALERWERK_SESSION FAULT_SHIM
set -u
session=$1
shim=$2
source "$(dirname "$0")/session_lib.sh"
source "$(dirname "$0")/records_lib.sh"
# A sanitized runner finds the shim in front of its runtime, which is as meant.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# record DIR NAME [SHIM SETTINGS...]: a session recording a run as NAME into
# DIR, with the shim's settings; its dump in DIR.out, its status in $status.
record() {
  local dir=$1 name=$2
  shift 2
  mkdir -p "$dir" "$dir.out"
  recording_script "$name" "$(marked_keys 1)" >"$dir.script"
  # In a subshell of its own, whose shell tells no one of a kill.
  (
    env "$@" "$session" --dir "$dir" --out "$dir.out" --date 06-15-1994 "$dir.script" >/dev/null 2>"$dir.err"
    exit $?
  ) 2>/dev/null
  status=$?
}

# A directory with one run recorded already.
template=$work/template
record "$template" first
[ "$status" = 0 ] || fail "the first recording exits with $status"

# The calls of a recording, counted without a fault.
cp -a "$template" "$work/count"
record "$work/count" counted LD_PRELOAD="$shim" TW_FAULT_DIR="$work/count" TW_FAULT_LOG="$work/calls"
[ "$status" = 0 ] || fail "the counted recording exits with $status"
check_records "$work/count"
calls=$(wc -l <"$work/calls")
for kind in open write fsync rename close lock; do
  grep -q " $kind " "$work/calls" || fail "the shim counts no $kind: $(cat "$work/calls")"
done
[ "$calls" -ge 14 ] || fail "a recording makes $calls counted calls"
# A new name reaches the disk with its directory: each rename is followed by
# a flush of the directory before anything else is written.
while read -r call; do
  fail "no flush of the directory after: $call"
done < <(awk '$2 == "rename" { pending = $0 } $2 == "fsync" && $3 == "." { pending = "" }
              $2 == "open" && pending { print pending; pending = "" } END { if (pending) print pending }' "$work/calls")

# fault MODE N: the recording goes wrong at call N; then the checks.
fault() {
  local mode=$1 n=$2 dir=$work/$1-$2
  cp -a "$template" "$dir"
  record "$dir" faulty LD_PRELOAD="$shim" TW_FAULT_DIR="$dir" TW_FAULT_AT="$n" TW_FAULT_MODE="$mode"
  local call after=
  call=$(sed -n "${n}p" "$work/calls")
  [ "$mode" = kill ] && after=killed
  [ "$mode" = torn ] && after=torn
  if [ "$mode" = fail ]; then
    [ "$status" = 0 ] || { fail "$mode at $call: the session exits with $status"; return; }
    check_records "$dir"
    local listed
    listed=$(awk '$1 == "faulty"' "$dir.listed" | wc -l)
    if grep -q "cannot be written" "$dir.out/played.txt"; then
      local named
      named=$(grep -o "The file .* cannot be written" "$dir.out/played.txt")
      if [ "$named" = "The file NR cannot be written" ]; then
        [ "$listed" = 1 ] || fail "$mode at $call: \"$named\", and the run is not recorded"
      else
        [ "$listed" = 0 ] || fail "$mode at $call: \"$named\", and the run is recorded all the same"
      fi
    else
      [ "$listed" = 1 ] || fail "$mode at $call: no message, and the run is not recorded"
    fi
  else
    [ "$status" = 137 ] || fail "$mode at $call: the session is not killed but exits with $status"
    check_records "$dir" "$after"
  fi
  # The next recording works, and leaves the records whole and tidy; a
  # torn last line was ended before its line.
  record "$dir" next
  grep -q "cannot be written" "$dir.out/played.txt" && fail "$mode at $call: the next recording fails"
  check_records "$dir" "$after"
  [ "$mode" = torn ] && tail -1 "$dir/Score" | grep -q '^next ' || [ "$mode" != torn ] ||
    fail "$mode at $call: the next run's line is not a line of its own: $(tail -2 "$dir/Score" | cat -A)"
  awk '$1 == "next"' "$dir.listed" | grep -q . || fail "$mode at $call: the next run is not listed"
  find "$dir" -name '.talerwerk-*' ! -name .talerwerk-lock | grep -q . && fail "$mode at $call: temporaries are left"
}

jobs=()
for ((n = 1; n <= calls; ++n)); do
  modes="fail kill"
  sed -n "${n}p" "$work/calls" | grep -q " write " && modes+=" torn"
  for mode in $modes; do
    fault "$mode" "$n" >"$work/log-$mode-$n" &
    jobs+=("$work/log-$mode-$n")
    # A few at a time.
    (( ${#jobs[@]} % 8 == 0 )) && wait
  done
done
wait
for log in "${jobs[@]}"; do
  if grep -q '^FAIL' "$log"; then
    cat "$log"
    failures=$((failures + $(grep -c '^FAIL' "$log")))
  fi
done

# Another game appends its line just before this one's flush of the score
# list fails: this one cannot take its line back without cutting the other,
# so both stay whole, and so does the archive this one's line names.
n=$(grep -n " fsync Score$" "$work/calls" | cut -d: -f1)
dir=$work/meanwhile
cp -a "$template" "$dir"
cp "$dir/Plot 1" "$dir/Plot 77"
other=$'other    06-15-1994 00:00  1    333  77 \r'
record "$dir" faulty LD_PRELOAD="$shim" TW_FAULT_DIR="$dir" TW_FAULT_AT="$n" \
  TW_FAULT_MEANWHILE="printf '%s\\n' '$other' >>'$dir/Score'"
grep -q "The file Score cannot be written" "$dir.out/played.txt" || fail "meanwhile: the failed flush is not named"
check_records "$dir"
[ "$(tail -1 "$dir/Score")" = "$other" ] || fail "meanwhile: the other game's line is not whole: $(tail -1 "$dir/Score" | cat -A)"
awk '$1 == "faulty"' "$dir.listed" | grep -q . || fail "meanwhile: this game's line is gone"

echo "faults at each of $calls calls of a recording"
finish
