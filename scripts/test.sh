#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, the same tests are built
# and run under AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/;
# with --release, as a player's optimised build in build-release/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
# The maintenance tools' checks too (MPFR for the model's power table).
flags=(-DTALERWERK_WERROR=ON -DTALERWERK_TOOLS=ON)
case "${1:-}" in
  --sanitize)
    build=build-sanitize
    flags+=(-DTALERWERK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  --release)
    build=build-release
    flags+=(-DCMAKE_BUILD_TYPE=Release) ;;
esac

bash scripts/setup.sh
# The window test looks at the game on an X server of its own, with a window
# manager and without, through screenshots; the power table's check needs MPFR.
bash scripts/setup.sh xvfb openbox xdotool x11-utils imagemagick libmpfr-dev
jobs=$(nproc)
cmake -S . -B "$build" "${flags[@]}"
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
