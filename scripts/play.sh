#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DTALERWERK_BENCH=OFF
cmake --build build -j "$(nproc)"
if [ -x build/src/app/talerwerk ]; then
  exec build/src/app/talerwerk
fi
# Until the game's window lands: redraw the sample archive and show its curves.
exec build/src/app/talerwerk-replay data/sample-archive
