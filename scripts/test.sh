#!/usr/bin/env bash
# Sets up, builds and runs every test:
#   bash scripts/test.sh [--sanitize | --release | --clang]
# Without an option in build/, the benchmarks and the maintenance tools'
# checks included. With --sanitize, the libraries, programs and tests alone under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/; with
# --clang, the same built by clang with -Wshadow -Wconversion in
# build-clang/; with --release, as a player's optimised build in
# build-release/, which first builds the three programs alone, as a machine
# without GoogleTest or Google Benchmark would. Every variant runs the class
# server's tests against a throw-away PostgreSQL cluster started here too.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: bash scripts/test.sh [--sanitize | --release | --clang]"
build=build
tests=(-DTALERWERK_WERROR=ON -DBUILD_TESTING=ON)
player=0
case "$#:${1:-}" in
  0:)
    # The maintenance tools' checks too (MPFR for the model's power table).
    flags=("${tests[@]}" -DTALERWERK_BENCH=ON -DTALERWERK_TOOLS=ON) ;;
  1:--sanitize)
    build=build-sanitize
    flags=("${tests[@]}" -DTALERWERK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  1:--clang)
    build=build-clang
    flags=("${tests[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS=-Wshadow -Wconversion") ;;
  1:--release)
    build=build-release
    player=1
    flags=("${tests[@]}" -DTALERWERK_BENCH=ON -DTALERWERK_TOOLS=ON -DCMAKE_BUILD_TYPE=Release) ;;
  *)
    echo "$usage" >&2
    exit 2 ;;
esac
# Options that an earlier configure of the same build left in its cache.
flags+=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=OFF)

bash scripts/setup.sh
# The window test looks at the game on an X server of its own, with a window
# manager and without, through screenshots; the power table's check needs MPFR;
# the clang build needs clang; the class server's tests need a PostgreSQL
# server besides SQLite.
extra=(xvfb openbox xdotool x11-utils imagemagick libmpfr-dev postgresql-15)
[ "$build" = build-clang ] && extra+=(clang)
bash scripts/setup.sh "${extra[@]}"
jobs=$(nproc)
if [ "$player" = 1 ]; then
  # The programs alone, where GoogleTest and Google Benchmark cannot be found.
  cmake -S . -B "$build" --no-warn-unused-cli -DTALERWERK_WERROR=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DTALERWERK_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  cmake --build "$build" -j "$jobs" --target talerwerk talerwerk-replay talerwerk-session
fi
cmake -S . -B "$build" "${flags[@]}"
cmake --build "$build" -j "$jobs"
# The class server's tests run against PostgreSQL as well as SQLite: a
# throw-away cluster of their own, removed when the tests end. A cluster
# that does not start fails the tests here; only outside this script, where
# TALERWERK_TEST_SCRIPT is not set, are they skipped without one.
pgdir=$(mktemp -d)
trap 'bash scripts/postgres.sh stop "$pgdir"' EXIT
TALERWERK_TEST_POSTGRES=$(bash scripts/postgres.sh start "$pgdir" --no-sync)
export TALERWERK_TEST_POSTGRES TALERWERK_TEST_SCRIPT=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
