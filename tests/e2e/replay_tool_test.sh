#!/usr/bin/env bash
# Runs talerwerk-replay as a user would and checks its statuses and messages.
set -u
tool=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # expect STATUS DESCRIPTION -- ARGS...
  local want=$1 what=$2
  shift 3
  "$tool" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: status $got, wanted $want"; cat "$work/err"; failures=$((failures + 1)); return
  fi
  if [ "$want" = 2 ] && [ "$(wc -l <"$work/err")" != 1 ]; then
    echo "FAIL: $what: wanted one line on standard error, got:"; cat "$work/err"; failures=$((failures + 1))
  fi
}

expect 0 "help" -- --help
grep -q '^usage: talerwerk-replay' "$work/out" || { echo "FAIL: help text"; failures=$((failures + 1)); }
expect 0 "sample to standard output" -- "$sample"
[ "$(wc -l <"$work/out")" = 562 ] || { echo "FAIL: 562 lines wanted"; failures=$((failures + 1)); }
expect 0 "sample to a file" -- --csv "$work/sample.csv" "$sample"
cmp -s "$work/sample.csv" <("$tool" "$sample") || { echo "FAIL: file and standard output differ"; failures=$((failures + 1)); }

expect 2 "no archive" --
expect 2 "unknown option" -- --png x "$sample"
expect 2 "two archives" -- "$sample" "$sample"
expect 2 "missing --csv value" -- "$sample" --csv
expect 2 "missing file" -- "$work/Plot 99"
grep -q "Plot 99" "$work/err" || { echo "FAIL: the message names the file"; failures=$((failures + 1)); }
head -c 1000 "$sample" >"$work/short"
expect 2 "short archive" -- "$work/short"
grep -q "short: line" "$work/err" || { echo "FAIL: the message names the line"; cat "$work/err"; failures=$((failures + 1)); }
head -c 100000 /dev/urandom >"$work/garbage"
expect 2 "binary garbage" -- "$work/garbage"
expect 2 "a directory" -- "$work"
expect 1 "unwritable output" -- --csv "$work/no/such/dir/out.csv" "$sample"

if [ "$failures" = 0 ]; then echo "replay tool: all checks passed"; fi
exit $((failures > 0))
