#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests.
#   postgres-test-server.sh start DIR   initdb into DIR, start on a free port of
#                                       127.0.0.1, write the server name to DIR/url
#   postgres-test-server.sh stop DIR    stop it and remove DIR
# PostgreSQL refuses to run as root: as root the server runs as the user
# "postgres" (or "nobody"). Without PostgreSQL installed, start writes
# DIR/unavailable with the reason and exits 0, so the tests that need a server
# skip.
set -euo pipefail
action=${1:?start or stop}
dir=${2:?folder}

bin=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bin=$d; break; fi
done
[ -z "$bin" ] && command -v initdb >/dev/null 2>&1 && bin=$(dirname "$(command -v initdb)")

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    # From a folder the server's user can enter (the caller's may be root's own).
    (cd / && runuser -u "$owner" -- "$@")
  else
    "$@"
  fi
}

case "$action" in
start)
  mkdir -p "$dir"
  rm -f "$dir/url" "$dir/unavailable"
  if [ -z "$bin" ]; then
    echo "PostgreSQL is not installed (no initdb; scripts/install-deps.sh installs postgresql-15)" > "$dir/unavailable"
    exit 0
  fi
  owner=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    if id postgres >/dev/null 2>&1; then owner=postgres; else owner=nobody; fi
    chown "$owner" "$dir"
  fi
  echo "$owner" > "$dir/owner"
  if ! as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres --no-sync -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
    echo "initdb failed: $(tail -n 3 "$dir/initdb.log" | tr '\n' ' ')" > "$dir/unavailable"
    exit 0
  fi
  for attempt in 1 2 3 4 5; do
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()' 2>/dev/null \
           || echo $((20000 + RANDOM % 20000)))
    if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
         -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
         start >/dev/null 2>&1; then
      echo "postgresql://postgres@127.0.0.1:$port/postgres" > "$dir/url"
      exit 0
    fi
  done
  echo "the server did not start: $(tail -n 3 "$dir/server.log" 2>/dev/null | tr '\n' ' ')" > "$dir/unavailable"
  exit 0
  ;;
stop)
  if [ -n "$bin" ] && [ -d "$dir/data" ]; then
    owner=$(cat "$dir/owner" 2>/dev/null || id -un)
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
