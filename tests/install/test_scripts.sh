#!/bin/sh
# The README's scripts, on a copy of the checkout whose tools are stand-ins
# noting their arguments (nothing is installed, built or started):
# scripts/run refuses a program folder inside the source checkout or the
# package's, and a session without a display, before it installs or builds
# anything, installs into any other folder, and installs only what running
# needs (scripts/test all that testing needs); scripts/build and scripts/test run as many jobs as
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL say, else one per
# processor.
# Usage: test_scripts.sh SOURCE_DIR
set -eu
SRC=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checkout=$work/checkout
mkdir -p "$checkout/build" "$work/bin"
cp -r "$SRC/scripts" "$checkout/"
touch "$checkout/build/build.ninja"
calls=$work/calls
stub() { printf '#!/bin/sh\necho "%s $*" >>"%s"\n%s\n' "$1" "$calls" "${2:-}" >"$work/bin/$1"; chmod +x "$work/bin/$1"; }
stub cmake 'if [ "$1" = --install ]; then mkdir -p "$4"; printf "#!/bin/sh\n" >"$4/kzm"; chmod +x "$4/kzm"; fi'
stub ctest
stub cpack 'mkdir -p package && touch package/zelvo_1.0.0_amd64.deb'
stub python3
stub apt-get
stub nproc 'echo 7'
stub dpkg-query 'case "$1" in -S) exit 1 ;; *) echo "install ok installed" ;; esac'
export PATH="$work/bin:$PATH"
unset CMAKE_BUILD_PARALLEL_LEVEL CTEST_PARALLEL_LEVEL KZM_PROGRAM_FOLDER || true
# A graphical session, as the program needs (scripts/run checks for one).
export DISPLAY=:94
called() { grep -qxF "$1" "$calls" || fail "not called: $1 (calls: $(cat "$calls"))"; }

# The numbers of jobs.
: >"$calls"
sh "$checkout/scripts/build" >/dev/null || fail "scripts/build"
called "cmake --build build --parallel 7"
: >"$calls"
CMAKE_BUILD_PARALLEL_LEVEL=3 sh "$checkout/scripts/build" >/dev/null || fail "scripts/build"
called "cmake --build build --parallel 3"
: >"$calls"
CMAKE_BUILD_PARALLEL_LEVEL=3 CTEST_PARALLEL_LEVEL=2 sh "$checkout/scripts/test" >/dev/null 2>&1 || fail "scripts/test"
called "cmake --build build --parallel 3"
called "cmake --build build-default --target kzm_core --parallel 3"
called "ctest --output-on-failure --parallel 2"
: >"$calls"
sh "$checkout/scripts/test" >/dev/null 2>&1 || fail "scripts/test"
called "ctest --output-on-failure --parallel 7"

# Program folders refused before anything is installed or built.
refused() {
  : >"$calls"
  status=0
  (cd "$checkout" && sh scripts/run "$1") >/dev/null 2>"$work/err" || status=$?
  [ "$status" -ne 0 ] || fail "scripts/run took $1"
  grep -q "$2" "$work/err" || fail "scripts/run $1 says: $(cat "$work/err")"
  [ ! -s "$calls" ] || fail "scripts/run $1 went on: $(cat "$calls")"
}
refused myprog "inside the source checkout"
refused "$checkout/build/bin" "inside the source checkout"
refused "$checkout" "inside the source checkout"
refused /opt/zelvo "package zelvo"
ln -s "$checkout/x" "$work/link"
refused "$work/link/prog" "inside the source checkout"

# Without a graphical session: said before anything is installed or built.
: >"$calls"
status=0
(cd "$checkout" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM sh scripts/run "$work/prog") >/dev/null 2>"$work/err" || status=$?
[ "$status" -ne 0 ] || fail "scripts/run went on without a graphical session"
grep -q "needs a graphical session" "$work/err" || fail "scripts/run without a display says: $(cat "$work/err")"
[ ! -s "$calls" ] || fail "scripts/run without a display went on: $(cat "$calls")"

# Any other folder: installed there and started.
: >"$calls"
sh "$checkout/scripts/run" "$work/prog" >/dev/null 2>&1 || fail "scripts/run $work/prog"
called "cmake --install build --prefix $work/prog"

# What each script installs on a machine that has nothing: running the
# program takes no database server (which would make a cluster of its own)
# and no LibreOffice; the tests take both.
stub dpkg-query 'case "$1" in -S) exit 1 ;; *) echo "not-installed" ;; esac'
installed() { grep '^apt-get install' "$calls" | tr ' ' '\n'; }
: >"$calls"
sh "$checkout/scripts/run" "$work/prog" >/dev/null 2>&1 || fail "scripts/run $work/prog"
for p in qt6-base-dev libqt6sql6-psql postgresql-client fonts-noto-cjk; do
  installed | grep -qxF "$p" || fail "scripts/run does not install $p: $(installed | tr '\n' ' ')"
done
for p in postgresql libreoffice-calc-nogui python3-uno xvfb; do
  ! installed | grep -qxF "$p" || fail "scripts/run installs $p, which only the tests need"
done
: >"$calls"
sh "$checkout/scripts/test" >/dev/null 2>&1 || fail "scripts/test"
for p in qt6-base-dev postgresql postgresql-client libreoffice-calc-nogui python3-uno xvfb; do
  installed | grep -qxF "$p" || fail "scripts/test does not install $p: $(installed | tr '\n' ' ')"
done
echo "PASS: the scripts' job numbers and program folders"
