#!/usr/bin/env bash
# The Debian package made from the build (argument: the build folder): its name, files, modes,
# Depends, desktop entry and lintian's errors. As root (the CI machine, thrown away after) it is
# installed with dpkg, the installed program shows its version and backs up the test server
# (VELMORA_TEST_*), and the purge leaves none of its files behind.
set -euo pipefail

BUILD="$(cd "$1" && pwd)"
WORK="$(mktemp -d)"
FAILURES=0
DATABASE=vt_package
fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }
sql() { MYSQL_PWD="$VELMORA_TEST_PASSWORD" mariadb --no-defaults --protocol=TCP -h"$VELMORA_TEST_HOST" \
          -P"$VELMORA_TEST_PORT" -u"$VELMORA_TEST_USER" --batch --skip-column-names -e "$1"; }
INSTALLED=0
cleanup() {
  [ "$INSTALLED" = 0 ] || dpkg --purge velmora >/dev/null 2>&1 || true
  sql "DROP DATABASE IF EXISTS $DATABASE" || true
  rm -rf "$WORK"
}
trap cleanup EXIT

(cd "$BUILD" && cpack -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log" >&2; exit 1; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
deb="$WORK/out/velmora_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$WORK/out" >&2; fail "no velmora_${version}_amd64.deb"; exit 1; }

# Files and modes: owned by root, nothing writable by others, the programs executable.
dpkg-deb -c "$deb" >"$WORK/contents"
expect_entry() {  # MODE PATH
  grep -qE "^$1 root/root +[0-9]+ [0-9-]+ [0-9:]+ \./$2( |$)" "$WORK/contents" || fail "no $1 $2 in the package"
}
expect_entry '-rwxr-xr-x' 'usr/lib/velmora/velmora'
expect_entry 'lrwxrwxrwx' 'usr/bin/velmora -> \.\./lib/velmora/velmora'
expect_entry '-rwxr-xr-x' 'usr/bin/velmora-server-setup'
expect_entry '-rw-r--r--' 'usr/lib/velmora/images/kasir\.png'
expect_entry '-rw-r--r--' 'usr/share/applications/velmora\.desktop'
expect_entry '-rw-r--r--' 'usr/share/icons/hicolor/256x256/apps/velmora\.png'
expect_entry '-rw-r--r--' 'usr/share/doc/velmora/copyright'
expect_entry '-rw-r--r--' 'usr/share/doc/velmora/changelog\.gz'
[ "$(grep -c '\./usr/lib/velmora/report/.' "$WORK/contents")" -ge 5 ] || fail "the report templates are missing"
if awk '$1 !~ /^l/ && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w")' "$WORK/contents" | grep -q .; then
  fail "files writable by others: $(awk '$1 !~ /^l/ && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w")' "$WORK/contents")"
fi
if awk '$2 != "root/root"' "$WORK/contents" | grep -q .; then fail "files not owned by root"; fi
if grep -qE '\./(etc|home|root|var)/' "$WORK/contents"; then fail "the package carries settings or data"; fi

depends="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins libmariadb3 mariadb-client libsodium23; do
  [[ ", $depends," == *", $d"[\ ,]* ]] || fail "Depends lacks $d: $depends"
done

mkdir -p "$WORK/x"
dpkg-deb -x "$deb" "$WORK/x"
desktop-file-validate "$WORK/x/usr/share/applications/velmora.desktop" || fail "the desktop entry does not validate"
grep -qx 'Comment=Penjualan di kasir, pembelian, stok dan laporan toko' "$WORK/x/usr/share/applications/velmora.desktop" \
  || fail "the desktop entry has no Indonesian comment"
if command -v lintian >/dev/null; then
  # Errors matter; warnings (no manual pages: the README is the manual) do not.
  lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>&1 || fail "lintian: $(grep '^E:' "$WORK/lintian.log")"
else
  fail "lintian is not installed (scripts/common.sh installs it)"
fi

if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: installing the package needs root (dpkg -i); the package itself was checked"
elif dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIPPED: a velmora package is installed on this machine already; it is left alone"
else
  export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
  dpkg -i "$deb" >"$WORK/dpkg.log" 2>&1 || { cat "$WORK/dpkg.log" >&2; fail "dpkg -i failed"; }
  INSTALLED=1
  out="$(/usr/bin/velmora --version)" || fail "velmora --version exited $?"
  [[ "$out" == "velmora $version (database versi "* ]] || fail "velmora --version said: $out"
  export VELMORA_DB_PASSWORD="$VELMORA_TEST_PASSWORD"
  server=(--host "$VELMORA_TEST_HOST" --port "$VELMORA_TEST_PORT" --user "$VELMORA_TEST_USER" --database "$DATABASE")
  sql "DROP DATABASE IF EXISTS $DATABASE"
  /usr/bin/velmora --create-database --save-settings "${server[@]}" >"$WORK/create.log" 2>&1 \
    || fail "create: $(cat "$WORK/create.log")"
  [ -f "$XDG_CONFIG_HOME/velmora/setting.ini" ] || fail "setting.ini is not in the user's configuration folder"
  # The till's store of this workstation, as the program leaves it.
  mkdir -p "$XDG_DATA_HOME/velmora"
  echo "penjualan tertahan" >"$XDG_DATA_HOME/velmora/temppending.mdb"
  local_files() { find "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" -type f -exec md5sum {} \; | sort; }
  before="$(local_files)"

  # An upgrade to a newer package keeps every setting and local file: the backup needs nothing
  # but the setting.ini written before it.
  (cd "$BUILD" && cpack -G DEB -B "$WORK/newer" -D CPACK_PACKAGE_VERSION="$version.1" >"$WORK/cpack-newer.log" 2>&1) \
    || fail "newer package: $(cat "$WORK/cpack-newer.log")"
  dpkg -i "$WORK/newer/velmora_${version}.1_amd64.deb" >"$WORK/dpkg-upgrade.log" 2>&1 \
    || fail "upgrade: $(cat "$WORK/dpkg-upgrade.log")"
  [ "$(dpkg-query -W -f='${Version}' velmora)" = "$version.1" ] || fail "the upgrade did not install"
  [ "$(local_files)" = "$before" ] || fail "the upgrade changed local files"
  mkdir -p "$WORK/backups"
  unset VELMORA_DB_PASSWORD
  /usr/bin/velmora --backup "$WORK/backups" >"$WORK/backup.log" 2>&1 || fail "backup: $(cat "$WORK/backup.log")"
  [ "$(find "$WORK/backups" -name "*_${DATABASE}_*.qvb" -size +1k | wc -l)" = 1 ] || fail "no backup: $(cat "$WORK/backup.log")"
  dpkg --purge velmora >"$WORK/purge.log" 2>&1 || fail "purge: $(cat "$WORK/purge.log")"
  INSTALLED=0
  while read -r path; do
    if [ -L "$path" ] || [ -f "$path" ]; then fail "left behind: $path"; fi
  done < <(awk '{ print $6 }' "$WORK/contents" | sed 's|^\.||')
  for folder in /usr/lib/velmora /usr/share/doc/velmora; do [ ! -e "$folder" ] || fail "left behind: $folder"; done
  if dpkg-query -W velmora >/dev/null 2>&1; then fail "dpkg still knows velmora"; fi
fi

[ "$FAILURES" = 0 ] || { echo "$FAILURES failure(s)" >&2; exit 1; }
echo "package: all checks passed"
