#!/bin/sh
# scripts/setup-server on a PostgreSQL cluster of its own (made here with
# pg_createcluster on a free port, dropped at the end): an address that is not
# the machine's is refused before anything changes; a first run with an
# address restarts the server on it and makes the role and the database; a
# second run restarts nothing; an address the server cannot listen on puts
# the previous configuration back and the server runs again; a run repairs
# what an earlier one left (a wrong address, the server down).
# Usage: test_setup_server.sh SOURCE_DIR
# Exit 77 (skipped) without root or PostgreSQL's cluster tools.
set -eu
SRC=$1
if [ "$(id -u)" -ne 0 ] || ! command -v pg_createcluster >/dev/null 2>&1; then
  echo "SKIP: needs root and PostgreSQL's cluster tools"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; [ -f "$work/err" ] && cat "$work/err" >&2; exit 1; }
work=$(mktemp -d)
ver=$(ls /usr/lib/postgresql | sort -V | tail -n 1)
name=kzmtest$$
blocker=
# Stopped by pg_ctl, which finds the server by its own pid file.
stop() { runuser -u postgres -- "/usr/lib/postgresql/$ver/bin/pg_ctl" -D "/var/lib/postgresql/$ver/$name" stop -m fast >/dev/null 2>&1 || true; }
cleanup() {
  if [ -n "$blocker" ]; then kill "$blocker" 2>/dev/null || true; fi
  stop
  pg_dropcluster "$ver" "$name" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
pg_createcluster "$ver" "$name" -p "$port" >"$work/create.log" 2>&1 || { cat "$work/create.log" >&2; fail "pg_createcluster"; }
pg_ctlcluster "$ver" "$name" start
conf=/etc/postgresql/$ver/$name

setup() {
  KZM_PG_CLUSTER="$ver/$name" KZM_DATABASE_PASSWORD=test-secret KZM_DATABASE_NAME=kzmsetup \
    sh "$SRC/scripts/setup-server" "$@" >"$work/out" 2>"$work/err"
}
ask() { runuser -u postgres -- psql -X -Atq -p "$port" -c "$1"; }
started() { ask 'select pg_postmaster_start_time()'; }
online() { pg_lsclusters -h | awk -v v="$ver" -v c="$name" '$1 == v && $2 == c { print $4 }' | grep -q '^online'; }
sums() { sha256sum "$conf/postgresql.conf" "$conf/pg_hba.conf"; }

# An address of another machine: refused, nothing changed.
foreign=198.51.100.7
ip -o addr show 2>/dev/null | grep -qF " $foreign/" && fail "$foreign is an address of this machine"
before=$(sums)
start=$(started)
status=0; setup "$foreign" || status=$?
[ "$status" -ne 0 ] || fail "an address of another machine was taken"
grep -q "not an address of this machine" "$work/err" || fail "the refusal does not say why"
[ "$(sums)" = "$before" ] || fail "the configuration changed"
[ "$(started)" = "$start" ] || fail "the server was restarted"
[ -z "$(ask "select 1 from pg_database where datname='kzmsetup'")" ] || fail "the database was made"

# An address of this machine: the server listens there, the role and the
# database are made, the password lets a workstation in.
setup 127.0.0.1 || fail "setup-server 127.0.0.1"
[ "$(ask 'show listen_addresses')" = 127.0.0.1 ] || fail "listens on $(ask 'show listen_addresses')"
[ "$(started)" != "$start" ] || fail "not restarted for the new address"
PGPASSWORD=test-secret psql -X -Atq -h 127.0.0.1 -p "$port" -U kzm -d kzmsetup -c 'select 1' >/dev/null \
  || fail "a workstation cannot log in with the password"
grep -q "DatabaseHost=127.0.0.1" "$work/out" || fail "the settings printed: $(cat "$work/out")"

# Again: nothing that needs a restart changed, so open workstations stay connected.
start=$(started)
setup 127.0.0.1 || fail "setup-server run again"
[ "$(started)" = "$start" ] || fail "a second run restarted the server"

# An address the server cannot listen on (taken by another program): the
# previous configuration comes back and the server runs again.
# The program says when it holds the address (a file); nothing else binds
# there meanwhile, which could take the address from it.
python3 -c "import socket, sys, time
s = socket.socket(); s.bind(('127.0.0.2', $port)); s.listen()
open(sys.argv[1], 'w').close(); time.sleep(300)" "$work/taken" &
blocker=$!
i=0
until [ -f "$work/taken" ]; do
  i=$((i + 1))
  { [ "$i" -le 300 ] && kill -0 "$blocker" 2>/dev/null; } || fail "no program took 127.0.0.2:$port"
  sleep 0.1
done
before=$(sums)
status=0; setup 127.0.0.2 || status=$?
[ "$status" -ne 0 ] || fail "a start that failed was reported as done"
grep -q "previous configuration is back" "$work/err" || fail "the failure does not say the configuration is back"
[ "$(sums)" = "$before" ] || fail "the previous configuration is not back"
online || fail "the server was left down"
[ "$(ask 'show listen_addresses')" = 127.0.0.1 ] || fail "listens on $(ask 'show listen_addresses')"
kill "$blocker" 2>/dev/null; wait "$blocker" 2>/dev/null || true
blocker=

# What an earlier run left: an address of another machine in the
# configuration and the server down. A run with the right address repairs it.
stop
sed -i "s/^listen_addresses.*/listen_addresses = '$foreign'/" "$conf/postgresql.conf"
pg_ctlcluster "$ver" "$name" start >/dev/null 2>&1 && fail "the server started on $foreign"
setup 127.0.0.1 || fail "setup-server did not repair the configuration"
online || fail "the server is still down"
[ "$(ask 'show listen_addresses')" = 127.0.0.1 ] || fail "listens on $(ask 'show listen_addresses')"
echo "PASS: setup-server checks, restarts only when needed, puts back and repairs"
