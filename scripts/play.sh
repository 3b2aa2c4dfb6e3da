#!/usr/bin/env bash
# Sets up, builds and starts the game in the play directory play/, which holds
# a copy of the help and background texts and keeps the records of the games
# played there (Score, NR and the archives "Plot N"; never overwritten here).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --player
# A player's build needs no tests; a build that scripts/test.sh made keeps them.
testing=()
[ -e build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B build "${testing[@]}"
cmake --build build -j "$(nproc)" --target talerwerk
mkdir -p play
# A text is copied when it is missing or older than the one in data/.
for text in data/tal*.dos; do
  [ -e "$text" ] || continue
  target="play/$(basename "$text")"
  if [ ! -e "$target" ] || [ "$text" -nt "$target" ]; then
    cp -p -- "$text" "$target"
  fi
done
cd play
exec ../build/src/app/talerwerk "$@"
