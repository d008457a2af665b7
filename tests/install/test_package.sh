#!/bin/sh
# The Debian package made by scripts/package (scripts/test makes it before the
# tests run; made here when missing or stale): the program folder, the desktop
# entry with its icon, the dependencies, and maintainer scripts that leave the
# books alone.
# Usage: test_package.sh BUILD_DIR RESOURCES_DIR PACKAGE_FOLDER
set -eu
BUILD=$1 RES=$2 FOLDER=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$(ls -t "$BUILD"/package/*.deb 2>/dev/null | head -n 1) || true
if [ -z "$deb" ] || [ ! "$deb" -nt "$BUILD/bin/kzm" ] || [ ! "$deb" -nt "$BUILD/CPackConfig.cmake" ]; then
  # Missing or older than the program or its settings: make it as scripts/package does.
  rm -rf "$BUILD/package"
  (cd "$BUILD" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
  deb=$(ls "$BUILD"/package/*.deb)
fi

# Files: the program folder, the desktop entry, the icon, and nothing else.
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//; s/ -> .*//' >"$work/list"
has() { grep -qxF "$1" "$work/list" || fail "package lacks $1"; }
has ".$FOLDER/kzm"
has ".$FOLDER/readme.htm"
for d in data report 模板文件 skinfiles; do has ".$FOLDER/$d/"; done
(cd "$RES" && find report 模板文件 skinfiles -type f ! -name .gitkeep) >"$work/resources"
[ -s "$work/resources" ] || fail "no resources found in $RES"
while IFS= read -r f; do has ".$FOLDER/$f"; done <"$work/resources"
grep -q "^\.$FOLDER/data/." "$work/list" && fail "package puts files into data"
has ./usr/share/applications/zelvo-kzm.desktop
has ./usr/share/icons/hicolor/scalable/apps/zelvo-kzm.svg
stray=$(grep -v -e "^\.$FOLDER/" -e '^\./usr/share/applications/' -e '^\./usr/share/icons/' "$work/list" \
  | grep -vxF -e ./ -e ./opt/ -e ./usr/ -e ./usr/share/ -e "./$(dirname "$FOLDER" | sed 's|^/||')/" || true)
[ -z "$stray" ] || fail "files outside the program folder and the desktop entry: $stray"

# The executable is the program built, and the desktop entry starts it under
# the product's Chinese name with the icon shipped.
dpkg-deb -x "$deb" "$work/root"
[ -x "$work/root$FOLDER/kzm" ] || fail "kzm not executable"
entry=$work/root/usr/share/applications/zelvo-kzm.desktop
grep -qxF "Name=Zelvo工业进销存管理系统" "$entry" || fail "desktop entry name: $(grep '^Name=' "$entry")"
grep -qxF "Exec=$FOLDER/kzm" "$entry" || fail "desktop entry command: $(grep '^Exec=' "$entry")"
grep -qxF "Icon=zelvo-kzm" "$entry" || fail "desktop entry icon"
grep -qxF "Type=Application" "$entry" || fail "desktop entry type"
grep -q "<svg" "$work/root/usr/share/icons/hicolor/scalable/apps/zelvo-kzm.svg" || fail "icon is no SVG"

# Dependencies: the Qt 6 libraries, SQLite with its Qt driver, the PostgreSQL
# driver, libfreexl, libsodium, the X11 platform plugin, the Chinese fonts and
# Qt's Chinese translation,
# and the package of every library the executable links.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/([^)]*)//; s/|.*//; s/ //g')
need="libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libqt6charts6
 libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins qt6-translations-l10n libsqlite3-0 libfreexl1 libsodium23 fonts-noto-cjk"
ldconfig=$(command -v ldconfig || echo /sbin/ldconfig)
for lib in $(objdump -p "$work/root$FOLDER/kzm" | awk '$1 == "NEEDED" { print $2 }'); do
  path=$("$ldconfig" -p | awk -v l="$lib" '$1 == l { print $NF; exit }')
  [ -n "$path" ] || fail "library $lib not found on this machine"
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")") \
    || fail "no package owns $path"
  owner=$(echo "$owner" | head -n 1)
  need="$need ${owner%%:*}"
done
# The server's client programs for backups and restores on the server, and
# adduser for the group the package makes.
need="$need postgresql-client adduser"
for p in $need; do
  echo "$depends" | grep -qxF "$p" || fail "Depends lacks $p: $(dpkg-deb -f "$deb" Depends)"
done
twice=$(echo "$depends" | sed '/^$/d' | sort | uniq -d)
[ -z "$twice" ] || fail "Depends names $twice more than once: $(dpkg-deb -f "$deb" Depends)"

# Maintainer scripts: none removes anything, so data and backups stay on removal.
dpkg-deb -e "$deb" "$work/control"
for s in preinst postinst prerm postrm; do
  [ -f "$work/control/$s" ] || continue
  grep -nE '(^|[;&| ])(rm|rmdir|mv)( |$)|-delete|-exec +(rm|mv)' "$work/control/$s" && fail "$s removes or moves files"
done

# The books belong to the group of the program's users: postinst, run on a
# copy of the program folder, makes "data" and "backup" the group zelvo's
# (setgid, nobody else), and books an earlier version left as one user's own
# (0600, the user's group) the group's, their bytes untouched.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: postinst needs root"
  exit 0
fi
prog="$work/program"
mkdir -p "$prog/data/ghsht/100001"
head -c 4096 /dev/urandom >"$prog/data/kzm.mdb"
head -c 512 /dev/urandom >"$prog/data/ghsht/100001/100003_1.doc"
chmod 600 "$prog/data/kzm.mdb" "$prog/data/ghsht/100001/100003_1.doc"
chmod 1777 "$prog/data" # as the earlier package left it
chown -R nobody:nogroup "$prog/data"
before=$(cd "$prog/data" && sha256sum kzm.mdb ghsht/100001/100003_1.doc)
sed "s|$FOLDER/|$prog/|g" "$work/control/postinst" >"$work/postinst"
grep -q "$FOLDER" "$work/postinst" && fail "postinst names $FOLDER other than as the program folder"
env -u SUDO_USER sh "$work/postinst" configure >"$work/postinst.log" 2>&1 || { cat "$work/postinst.log" >&2; fail "postinst"; }
getent group zelvo >/dev/null || fail "no group zelvo"
for d in data backup data/ghsht data/ghsht/100001; do
  [ "$(stat -c '%G %a' "$prog/$d")" = "zelvo 2770" ] || fail "$d: $(stat -c '%G %a' "$prog/$d"), not the group's alone (zelvo 2770)"
done
for f in data/kzm.mdb data/ghsht/100001/100003_1.doc; do
  [ "$(stat -c '%U %G %a' "$prog/$f")" = "nobody zelvo 660" ] || fail "$f: $(stat -c '%U %G %a' "$prog/$f"), not the group's (nobody zelvo 660)"
done
[ "$(cd "$prog/data" && sha256sum kzm.mdb ghsht/100001/100003_1.doc)" = "$before" ] || fail "postinst changed the books"
exit 0
