#!/usr/bin/env bash
# A throw-away PostgreSQL cluster in a directory of its own, for the tests,
# the benchmark and trying the class server out: Debian's postgresql-15,
# run by an ordinary user (as root: the postgres system user, which owns the
# directory), listening on no network address at all, only on a Unix socket
# in that directory, which nobody else may enter. The cluster trusts whoever
# reaches that socket: its owner, and root.
#   bash scripts/postgres.sh start DIR [--no-sync]  # a new cluster in the empty DIR;
#                                                   # prints its connection string
#   bash scripts/postgres.sh restart DIR            # stopped and started again
#   bash scripts/postgres.sh stop DIR               # stopped, and DIR removed
# --no-sync: the cluster never waits for the disk (tests: what a crash of
# the machine would lose does not matter there).
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
usage="usage: bash scripts/postgres.sh start|restart|stop DIR [--no-sync]"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
what=$1
dir=$2
nosync=0
[ "${3:-}" = --no-sync ] && nosync=1

# Everything the cluster does runs as its owner.
as_owner() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$what" in
  start)
    [ -x "$bin/initdb" ] || { echo "postgres.sh: $bin/initdb is missing (Debian's postgresql-15)" >&2; exit 1; }
    [ -d "$dir" ] && [ -z "$(ls -A "$dir")" ] || { echo "postgres.sh: $dir must be an empty directory" >&2; exit 1; }
    if [ "$(id -u)" = 0 ]; then
      id postgres >/dev/null 2>&1 || { echo "postgres.sh: as root, the cluster runs as the user postgres, which is missing" >&2; exit 1; }
      chown postgres: "$dir"
    fi
    chmod 700 "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U talerwerk --auth=trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    {
      echo "listen_addresses = ''"
      echo "unix_socket_directories = '$dir'"
      echo "unix_socket_permissions = 0700"
      echo "max_connections = 300"
      echo "shared_buffers = 256MB"
      if [ "$nosync" = 1 ]; then
        echo "fsync = off"
        echo "synchronous_commit = off"
        echo "full_page_writes = off"
      fi
    } | as_owner tee -a "$dir/data/postgresql.conf" >/dev/null
    as_owner "$bin/pg_ctl" start -D "$dir/data" -l "$dir/server.log" -w -t 60 >/dev/null ||
      { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bin/createdb" -h "$dir" -U talerwerk talerwerk
    echo "postgresql:///talerwerk?host=$dir&user=talerwerk"
    ;;
  restart)
    as_owner "$bin/pg_ctl" restart -D "$dir/data" -m fast -l "$dir/server.log" -w -t 60 >/dev/null
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bin/pg_ctl" stop -D "$dir/data" -m fast -w -t 60 >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "$usage" >&2
    exit 2 ;;
esac
