#!/usr/bin/env bash
# Builds the game for a web browser into build-web/ (the page and the
# program in build-web/site/) and serves it on this machine for a try:
#   bash scripts/web.sh [--build-only] [--werror] [PORT]
# PORT defaults to 8080; the address is printed, on 127.0.0.1 only.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
flags=(-DTALERWERK_WEB=ON -DCMAKE_BUILD_TYPE=Release)
for arg in "$@"; do
  case "$arg" in
    --build-only) serve=0 ;;
    --werror) flags+=(-DTALERWERK_WERROR=ON) ;;
    *[!0-9]* | "") echo "usage: bash scripts/web.sh [--build-only] [--werror] [PORT]" >&2; exit 2 ;;
    *) port=$arg ;;
  esac
done

# Emscripten and a host compiler (the glyph table's generator runs here),
# console-data's fonts and zlib for that generator, CMake, and the float
# conversions that Emscripten's library lacks, and the JSON of a class's
# server; Node.js comes with Emscripten.
bash scripts/setup.sh emscripten build-essential cmake console-data zlib1g-dev libfast-float-dev libfmt-dev nlohmann-json3-dev

# The port is checked before the build, not after it.
if [ "$serve" = 1 ]; then
  if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "web.sh: $port is no port (1 to 65535)" >&2
    exit 2
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "web.sh: something already listens on 127.0.0.1:$port; name another port: bash scripts/web.sh PORT" >&2
    exit 1
  fi
fi

# Debian's Emscripten finds its JavaScript parser among Debian's Node.js modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web "${flags[@]}"
cmake --build build-web -j "$(nproc)"

[ "$serve" = 1 ] || exit 0
echo "Open the address below in a browser; Ctrl+C stops the server."
exec node web/serve.mjs build-web/site "$port"
