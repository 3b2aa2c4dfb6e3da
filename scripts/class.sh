#!/usr/bin/env bash
# Sets up, builds the web build's site and the class server, and starts the
# server on this machine (127.0.0.1 only) with a demo class, printing the
# students' and the teacher's addresses. Its database is class/ in the
# checkout, kept from one start to the next.
#   bash scripts/class.sh [--postgres] [PORT] [SERVER OPTION...]
# PORT defaults to 8080; the options go to talerwerk-class (see its --help).
# With --postgres, as a school would run it: a throw-away PostgreSQL cluster
# in a temporary directory (scripts/postgres.sh) and two server processes
# on it, at PORT and PORT+1, any of which answers for the same classes;
# Ctrl+C stops them, and the cluster is stopped and removed with its data.
set -euo pipefail
cd "$(dirname "$0")/.."

postgres=0
if [ "${1:-}" = --postgres ]; then
  postgres=1
  shift
fi
port=8080
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  port=$1
  shift
fi

bash scripts/setup.sh
[ "$postgres" = 1 ] && bash scripts/setup.sh postgresql-15
bash scripts/web.sh --build-only
cmake -S . -B build -DTALERWERK_BENCH=OFF
cmake --build build -j "$(nproc)" --target talerwerk-class

server=$PWD/build/src/app/talerwerk-class
site=$PWD/build-web/site
# The options that every command needs as well (--allow-root).
common=()
for arg in "$@"; do [ "$arg" = --allow-root ] && common+=(--allow-root); done

if [ "$postgres" = 1 ]; then
  cluster=$(mktemp -d)
  pids=()
  stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    bash scripts/postgres.sh stop "$cluster"
  }
  trap stop EXIT
  trap 'exit 130' INT TERM
  db=$(bash scripts/postgres.sh start "$cluster")
else
  mkdir -p class
  db=$PWD/class/talerwerk-class.sqlite
fi

# The schema is made, or brought to this version, before any server starts.
"$server" "${common[@]}" --db "$db" db migrate >/dev/null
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
if [ "$postgres" = 0 ]; then
  echo "The demo class's address for the students:  http://127.0.0.1:$port$demo/"
  echo "The teacher's address (keep it to yourself): http://127.0.0.1:$port$teacher"
  echo "Ctrl+C stops the server."
  echo
  exec "$server" --db "$db" --site "$site" --listen "127.0.0.1:$port" "$@"
fi

second=$((port + 1))
echo "Two server processes on one PostgreSQL database (in $cluster, removed at the end):"
echo "The demo class's address for the students:  http://127.0.0.1:$port$demo/  or  http://127.0.0.1:$second$demo/"
echo "The teacher's address (keep it to yourself): http://127.0.0.1:$port$teacher  (either port)"
echo "Each answers GET /healthz; each logs its requests here. Ctrl+C stops both."
echo
for p in "$port" "$second"; do
  "$server" --db "$db" --site "$site" --listen "127.0.0.1:$p" "$@" &
  pids+=($!)
done
# Until either ends (or Ctrl+C); then the other goes too.
wait -n "${pids[@]}" || true
