#!/usr/bin/env bash
# The class server for a district on this machine, over loopback (printed,
# not asserted): 1 000 students recording at once through a balancing proxy
# for a minute against 1, 2 and 4 server processes on one PostgreSQL and 1
# process on SQLite; then 4 processes while one is killed with SIGKILL and
# restarted every 10 s, and while PostgreSQL is restarted. Goals: 4
# processes at least 3 times the runs a second of 1, p99 under 200 ms, no
# acknowledged run lost. About eight minutes.
#
#   bash bench/class/class_scale.sh [BUILD_DIR] [BENCH OPTION...]
#
# BUILD_DIR defaults to build-release (configured as a Release build when it
# is missing); the options go to class_scale_bench (--seconds, --students,
# --phases sqlite,pg1,pg2,pg4,kill,restart, …). The PostgreSQL cluster is a
# throw-away one (scripts/postgres.sh), synced to disk as a real one is.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-release
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build=$1
  shift
fi
bash scripts/setup.sh
bash scripts/setup.sh postgresql-15
# (The build type of a build that is there is kept.)
[ -d "$build" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake -S . -B "$build" -DTALERWERK_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target talerwerk-class class_scale_bench >/dev/null
# A thousand students' threads, the proxy's connections and the servers'.
ulimit -n 65536 2>/dev/null || ulimit -n 8192 2>/dev/null || true

cluster=$(mktemp -d)
trap 'bash scripts/postgres.sh stop "$cluster"' EXIT
db=$(bash scripts/postgres.sh start "$cluster")
"$build/bench/class_scale_bench" "$PWD/$build/src/app/talerwerk-class" "$db" "$@" \
  -- /bin/bash "$PWD/scripts/postgres.sh" restart "$cluster"
