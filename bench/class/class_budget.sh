#!/usr/bin/env bash
# The class server's budgets on this machine, over loopback with SQLite
# (printed, not asserted): recorded runs a second with 200 clients at once
# (goal 2 000, p99 under 100 ms), the score list of a class of 10 000 runs
# (20 ms), a chart PNG (15 ms), the server's memory at that load (50 MB).
#
#   bash bench/class/class_budget.sh [BUILD_DIR] [CLIENTS] [SECONDS]
#
# BUILD_DIR defaults to build-release (configured as a Release build when it
# is missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
clients=${2:-200}
seconds=${3:-10}
[ -d "$build" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target talerwerk-class class_load_bench >/dev/null
# 200 clients and the server's connections, each an open file.
ulimit -n 4096 2>/dev/null || true
exec "$build/bench/class_load_bench" "$PWD/$build/src/app/talerwerk-class" "$clients" "$seconds"
