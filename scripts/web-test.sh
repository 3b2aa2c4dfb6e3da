#!/usr/bin/env bash
# Plays the web build in headless Chromium, on 127.0.0.1 only, against the
# dumps and records of the headless session runner, as a class plays it
# against the class server, and holds the web build's model to the native
# one: installs what is missing (Chromium, npm, and the packages of both
# builds), builds the web build into build-web/ and the session runner, the
# replay tool, the class server and the model sweep into build-web-native/,
# installs playwright-core into tests/web/ and runs the browser tests there,
# then prints the budgets' figures.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
browser=(chromium)
# Node.js from elsewhere may bring its own npm, which Debian's would clash with.
command -v npm >/dev/null || browser+=(npm)
bash scripts/setup.sh "${browser[@]}"
# Node.js comes with Emscripten. The tests and their playwright-core need
# Node.js 18 or later (Debian 12's own is 18): checked before anything is
# built.
command -v node >/dev/null || bash scripts/setup.sh emscripten
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 18 ]; then
  echo "The browser tests need Node.js 18 or later; this is $(node --version)." >&2
  exit 1
fi

bash scripts/web.sh --build-only --werror
# The model's sweep, run by Node.js (Emscripten's own, as web.sh builds).
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} cmake --build build-web -j "$(nproc)" --target talerwerk-sweep
cmake -S . -B build-web-native -DTALERWERK_WERROR=ON -DBUILD_TESTING=ON -DTALERWERK_BENCH=OFF
cmake --build build-web-native -j "$(nproc)" --target talerwerk-session talerwerk-replay talerwerk-class fault_shim \
  talerwerk-sweep

cd tests/web
npm ci --no-audit --no-fund
export TW_WEB_SITE=$PWD/../../build-web/site
export TW_SESSION=$PWD/../../build-web-native/src/app/talerwerk-session
export TW_REPLAY=$PWD/../../build-web-native/src/app/talerwerk-replay
export TW_CLASS=$PWD/../../build-web-native/src/app/talerwerk-class
export TW_FAULT_SHIM=$PWD/../../build-web-native/tests/e2e/fault_shim.so
export TW_SWEEP=$PWD/../../build-web-native/tests/web/sweep/talerwerk-sweep
export TW_SWEEP_WEB=$PWD/../../build-web/tests/web/sweep/talerwerk-sweep.js
node --test
# The budgets' figures (download, first picture, idle), printed only.
node budgets.mjs
