#!/bin/sh
# The private test server starts, serves a database test and leaves nothing
# behind, wherever the build folder lies: here under a folder of mode 0700
# (as a project inside root's home folder is), started from within it. As
# root the server runs as "nobody", who cannot enter that folder.
# Usage: test_server_fixture.sh SOURCE_DIR TEST_PROGRAM [ITS ARGUMENTS]
set -eu
SRC=$1 PROGRAM=$2
shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }
home=$(mktemp -d)
chmod 700 "$home"
pg="$home/build/pg"
cleanup() { sh "$SRC/scripts/test-server" stop "$pg" >/dev/null 2>&1 || true; rm -rf "$home"; }
trap cleanup EXIT
mkdir -p "$home/build/tests"

cd "$home/build/tests"
sh "$SRC/scripts/test-server" start "$pg" >"$home/start.log" 2>&1 || { cat "$home/start.log" >&2; fail "the server did not start"; }
data=$(cat "$pg/datadir")
case "$data" in "$home"/*) fail "the server's folder lies in the build folder: $data" ;; esac
[ -S "$pg/sock/.s.PGSQL.5432" ] || fail "no socket under $pg/sock"

# A database test of the suite on that server.
KZM_TEST_ENGINE=postgres KZM_DATABASE_HOST="$pg/sock" KZM_DATABASE_PORT=5432 KZM_DATABASE_USER=kzm \
  QT_QPA_PLATFORM=offscreen "$PROGRAM" "$@" >"$home/test.log" 2>&1 || { cat "$home/test.log" >&2; fail "the database test failed"; }
grep -q "^Totals: [1-9][0-9]* passed, 0 failed" "$home/test.log" || { cat "$home/test.log" >&2; fail "the database test ran nothing"; }

sh "$SRC/scripts/test-server" stop "$pg" >/dev/null 2>&1 || fail "the server did not stop"
[ ! -e "$data" ] || fail "the server's folder $data is left"
[ ! -e "$pg/sock" ] && [ ! -L "$pg/sock" ] || fail "the socket link is left"
! pgrep -f "$data" >/dev/null 2>&1 || fail "a server process is left"
echo "PASS: the test server works from a build folder under a folder of mode 0700"
