#!/bin/sh
# The README's scripts, on a copy of the checkout whose tools are stand-ins
# noting their arguments (nothing is installed, built or started):
# scripts/run refuses a program folder inside the source checkout or the
# package's, before it installs or builds anything, and installs into any
# other; scripts/build and scripts/test run as many jobs as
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

# Any other folder: installed there and started.
: >"$calls"
sh "$checkout/scripts/run" "$work/prog" >/dev/null 2>&1 || fail "scripts/run $work/prog"
called "cmake --install build --prefix $work/prog"
echo "PASS: the scripts' job numbers and program folders"
