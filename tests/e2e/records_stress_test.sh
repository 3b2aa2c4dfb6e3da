#!/usr/bin/env bash
# Many games recording into one records directory at once, as a class does
# on a shared folder: rounds of eight session runners that each play a run
# and have it recorded at about the same moment, on a directory with locks
# and on one without (its lock file made impossible, as on a share that
# takes no locks). Afterwards every run that said nothing has exactly one
# score line and one archive with its own keys, no number is given twice,
# no line names another run's archive and no temporary is left; a run that
# was refused (busy) left nothing.
#   records_stress_test.sh TALERWERK_SESSION
set -u
session=$1
source "$(dirname "$0")/session_lib.sh"
source "$(dirname "$0")/records_lib.sh"

runners=8
rounds=4

# play DIR NAME KEYS: one session recording a run into DIR; its dump goes to
# $work/out/NAME.
play() {
  local dir=$1 name=$2 keys=$3
  mkdir -p "$work/out/$name"
  recording_script "$name" "$keys" >"$work/out/$name.script"
  "$session" --dir "$dir" --out "$work/out/$name" --date 06-15-1994 "$work/out/$name.script" \
    >"$work/out/$name.stdout" 2>"$work/out/$name.err"
  echo $? >"$work/out/$name.status"
}

for kind in locked unlocked; do
  records=$work/$kind
  mkdir -p "$records"
  [ $kind = unlocked ] && mkdir "$records/.talerwerk-lock"
  names=()
  for ((round = 1; round <= rounds; ++round)); do
    for ((runner = 1; runner <= runners; ++runner)); do
      name=${kind:0:1}${round}g$runner
      names+=("$name")
      play "$records" "$name" "$(marked_keys "$round$runner")" &
    done
    wait
  done
  [ $kind = unlocked ] && rmdir "$records/.talerwerk-lock"

  check_records "$records"
  recorded=0 busy=0
  for name in "${names[@]}"; do
    [ "$(cat "$work/out/$name.status")" = 0 ] || fail "$name: the session exits with $(cat "$work/out/$name.status")"
    lines=$(awk -v n="$name" '$1 == n' "$records.listed" | wc -l)
    if grep -q "cannot be written" "$work/out/$name/played.txt"; then
      fail "$name: $(grep "cannot be written" "$work/out/$name/played.txt" | sed 's/  */ /g')"
    elif grep -q "another game" "$work/out/$name/played.txt"; then
      busy=$((busy + 1))
      [ "$lines" = 0 ] || fail "$name: refused, but listed $lines times"
    else
      recorded=$((recorded + 1))
      [ "$lines" = 1 ] || { fail "$name: recorded, but listed $lines times"; continue; }
      number=$(awk -v n="$name" '$1 == n { print $2 }' "$records.listed")
      mark=${name:1}
      mark=${mark/g/}
      [ "$(archived_keys "$records" "$number")" = "$(marked_keys "$mark")" ] ||
        fail "$name: its line names Plot $number, which holds another run's keys"
    fi
  done
  [ $((recorded + busy)) = ${#names[@]} ] || fail "$kind: $recorded recorded and $busy refused of ${#names[@]}"
  [ "$recorded" -gt 0 ] || fail "$kind: no run was recorded"
  if [ $kind = locked ]; then
    # The last recording wrote the highest number.
    highest=$(awk '{ print $2 }' "$records.listed" | sort -n | tail -1)
    [ "$(tr -d '\r\n' <"$records/NR")" = "$highest" ] || fail "NR holds $(tr -d '\r\n' <"$records/NR"), not $highest"
  fi
  echo "$kind: $recorded runs recorded, $busy refused as busy"
done

finish
