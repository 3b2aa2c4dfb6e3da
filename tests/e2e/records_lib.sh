# Shared by the tests of records that several games write: what a records
# directory may hold after any recording, crashed or not. Sourced after
# session_lib.sh (it uses fail).

# check_records DIR [killed|torn]: DIR holds the game's records only, each
# whole, and they agree: every file is NR, Score or an archive "Plot N", or
# the directory's own lock file; the counter is one line of digits, every
# line of the score list is a whole record, every archive has 562 whole
# lines; no number is listed twice and every listed number has its archive.
# Only after a game was killed may an archive stand without its line and a
# temporary be left; only after a write was torn (as by a power loss) may
# the score list hold a line that is no whole record. Writes "NAME NUMBER"
# of each listed run to DIR.listed.
check_records() {
  local dir=$1 after_kill=${2:-} name
  local torn=
  [ "$after_kill" = torn ] && torn=yes
  : >"$dir.listed"
  while IFS= read -r name; do
    case $name in
      .talerwerk-lock) ;;
      .talerwerk-*) [ -n "$after_kill" ] || fail "$dir: a temporary is left: $name" ;;
      NR)
        [[ $(cat -A "$dir/NR") =~ ^[0-9]+\^M\$$ ]] || fail "$dir: NR is not one line of digits: $(cat -A "$dir/NR" | head -c 80)" ;;
      Score)
        # Whole records only, each ended by CR LF.
        local record=$'^[A-Za-z0-9]{1,8} +[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}  [1-4] +-?[0-9]+ +[0-9]+ \r$'
        if [ -z "$torn" ]; then
          [ "$(tail -c 2 "$dir/Score" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$dir: Score does not end in CR LF"
          local bad
          bad=$(LC_ALL=C grep -avnE "$record" "$dir/Score")
          [ -z "$bad" ] || fail "$dir: Score has lines that are no whole record: $(printf '%s' "$bad" | head -3 | cat -A)"
        fi
        LC_ALL=C grep -aE "$record" "$dir/Score" | LC_ALL=C awk '{ sub(/\r$/, ""); print $1, $NF }' >"$dir.listed" ;;
      "Plot "[0-9]*)
        local plot=$dir/$name
        [ "$(wc -l <"$plot")" = 562 ] || fail "$dir: $name has $(wc -l <"$plot") lines, not 562"
        [ "$(tail -c 2 "$plot" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$dir: $name does not end in CR LF"
        [[ $(head -1 "$plot") =~ ^[1-4],\"y?\",[-.0-9E+]+,[-.0-9E+]+,[-.0-9E+]+$'\r'$ ]] ||
          fail "$dir: $name has no archive's first line"
        [ "$(tail -n +2 "$plot" | LC_ALL=C grep -cavE $'^"[^"]*"\r$')" = 0 ] || fail "$dir: $name has lines that are no step keys" ;;
      *) fail "$dir: holds a file the game does not write: $name" ;;
    esac
  done < <(find "$dir" -mindepth 1 -maxdepth 1 -printf '%f\n')
  local twice
  twice=$(awk '{ print $2 }' "$dir.listed" | sort | uniq -d)
  [ -z "$twice" ] || fail "$dir: numbers listed twice: $(echo $twice)"
  local number
  while read -r name number; do
    [ -f "$dir/Plot $number" ] || fail "$dir: $name's line names Plot $number, which is not there"
  done <"$dir.listed"
  if [ -z "$after_kill" ]; then
    for name in "$dir"/Plot\ *; do
      [ -e "$name" ] || continue
      number=${name##*Plot }
      awk -v n="$number" '$2 == n { found = 1 } END { exit !found }' "$dir.listed" ||
        fail "$dir: Plot $number is named by no line of the score list"
    done
  fi
}

# archived_keys DIR NUMBER: the step keys of archive NUMBER in one line.
archived_keys() {
  tail -n +2 "$1/Plot $2" | tr -d '"\r\n'
}

# recording_script NAME KEYS: a session that starts in English, plays level
# 1 with KEYS as NAME and dumps the screen after the recording ("played").
recording_script() {
  echo "type e"
  echo "type $1"
  echo "key enter"
  echo "type 1"
  echo "type $2"
  echo "idle"
  echo "key enter"
  echo "idle"
  echo "dump played"
}

# marked_keys MARK: the level-1 key plan with MARK (digits, a key that does
# nothing in a run) in place of its first F keys from step 140 on, so that
# every run's archive is its own.
marked_keys() {
  local keys mark=$1 i at=100
  keys=$(level1_keys)
  for ((i = 0; i < ${#mark}; ++i)); do
    while [ "${keys:at:1}" != F ]; do at=$((at + 1)); done
    keys=${keys:0:at}${mark:i:1}${keys:at+1}
    at=$((at + 1))
  done
  printf '%s' "$keys"
}
