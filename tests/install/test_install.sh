#!/bin/sh
# An install lays out the whole program folder under a prefix, and installing
# again over a folder holding books keeps them byte for byte.
# Usage: test_install.sh CMAKE BUILD_DIR RESOURCES_DIR
set -eu
CMAKE=$1 BUILD=$2 RES=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/程序 folder"
fail() { echo "FAIL: $*" >&2; exit 1; }
install_to() { "$CMAKE" --install "$BUILD" --prefix "$1" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "install into $1"; }; }

# A fresh install: the executable, every resource, an empty data folder, nothing else.
install_to "$prefix"
[ -x "$prefix/kzm" ] || fail "no executable kzm"
[ -d "$prefix/data" ] || fail "no data folder"
[ -z "$(ls -A "$prefix/data")" ] || fail "data folder not empty"
top=$(cd "$prefix" && ls -A | LC_ALL=C sort | tr '\n' ' ')
[ "$top" = "data kzm readme.htm report skinfiles 模板文件 " ] || fail "program folder holds: $top"
for sub in report 模板文件 skinfiles; do
  diff -r -x .gitkeep "$RES/$sub" "$prefix/$sub" >&2 || fail "$sub differs from the resources"
done
cmp "$RES/readme.htm" "$prefix/readme.htm" || fail "readme.htm differs"
[ -n "$(ls "$prefix/report")" ] && [ -n "$(ls "$prefix/skinfiles")" ] || fail "resources empty"

# The firm's books, its backups beside the program and in a folder of its own.
head -c 262144 /dev/urandom >"$prefix/data/kzm.mdb"
head -c 65536 /dev/urandom >"$prefix/data/codeinfo.dll"
chmod 600 "$prefix/data/kzm.mdb"
mkdir "$prefix/backup"
head -c 4096 /dev/urandom >"$prefix/backup/系统默认帐套26_12_14_10_00_00.DAT"
head -c 4096 /dev/urandom >"$prefix/系统数据库26_12_14_10_00_00.Dat"
chmod 1777 "$prefix/data"
state() {
  (cd "$prefix" && for f in data/kzm.mdb data/codeinfo.dll backup/*.DAT 系统数据库*.Dat; do
    printf '%s %s ' "$f" "$(stat -c '%a %s %Y' "$f")"; sha256sum <"$f"; done
   stat -c 'data %a' data; ls -A data backup)
}
before=$(state)

# An upgrade over damaged program files restores them and leaves the books.
rm "$prefix/readme.htm"
echo damaged >"$prefix/report/$(ls "$prefix/report" | head -n 1)"
sleep 1
install_to "$prefix"
after=$(state)
[ "$before" = "$after" ] || { printf 'before:\n%s\nafter:\n%s\n' "$before" "$after" >&2; fail "books or backups changed"; }
cmp "$RES/readme.htm" "$prefix/readme.htm" || fail "readme.htm not restored"
diff -r -x .gitkeep "$RES/report" "$prefix/report" >&2 || fail "report not restored"
