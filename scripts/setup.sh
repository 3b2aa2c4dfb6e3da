#!/usr/bin/env bash
# Installs the Debian packages the game and its tests build with, skipping
# those already there; with --player, only those that the programs need;
# with package names, those packages instead (the web scripts' own).
#   bash scripts/setup.sh [--player | PACKAGE...]
set -euo pipefail

player=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  console-data
)
packages=(
  "${player[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream
  # The float conversions of a web build, tested here against the library's;
  # the sources of the German locale that the number tests compile.
  libfast-float-dev libfmt-dev locales
  # The class server (talerwerk-class): HTTP, its database, JSON, the
  # system's random bytes and hashes, its metrics; PostgreSQL's client
  # library for a school's database. A build without them leaves it out.
  libcpp-httplib-dev libsqlite3-dev nlohmann-json3-dev libssl-dev prometheus-cpp-dev libpq-dev
)
if [ "${1:-}" = --player ]; then
  packages=("${player[@]}")
elif [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
