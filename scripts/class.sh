#!/usr/bin/env bash
# Sets up, builds the web build's site and the class server, and starts the
# server on this machine (127.0.0.1 only) with a demo class, printing the
# students' and the teacher's addresses. Its database is class/ in the
# checkout, kept from one start to the next.
#   bash scripts/class.sh [PORT] [SERVER OPTION...]
# PORT defaults to 8080; the options go to talerwerk-class (see its --help).
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  port=$1
  shift
fi

bash scripts/setup.sh
bash scripts/web.sh --build-only
cmake -S . -B build -DTALERWERK_BENCH=OFF
cmake --build build -j "$(nproc)" --target talerwerk-class

server=$PWD/build/src/app/talerwerk-class
mkdir -p class
cd class
db=talerwerk-class.sqlite
# The options that every command needs as well (--allow-root).
common=()
for arg in "$@"; do [ "$arg" = --allow-root ] && common+=(--allow-root); done

# The demo class is made once; its teacher's address is made anew at each
# start, since the database keeps only a hash of it.
demo=$("$server" "${common[@]}" --db "$db" class list | awk -F '\t' '$4 == "Demo class" { print $1; exit }')
if [ -z "$demo" ]; then
  addresses=$("$server" "${common[@]}" --db "$db" class add "Demo class")
  demo=$(sed -n 1p <<<"$addresses")
  teacher=$(sed -n 2p <<<"$addresses")
else
  teacher=$("$server" "${common[@]}" --db "$db" class link "$demo")
fi

echo
echo "The demo class's address for the students:  http://127.0.0.1:$port$demo/"
echo "The teacher's address (keep it to yourself): http://127.0.0.1:$port$teacher"
echo "Ctrl+C stops the server."
echo
exec "$server" --db "$db" --site ../build-web/site --listen "127.0.0.1:$port" "$@"
