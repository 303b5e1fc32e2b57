# shellcheck shell=bash
# Shared steps of the run and test commands: install, build, start/stop a private MariaDB.
# Sourced by scripts/run.sh and scripts/test.sh.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES="qt6-base-dev libqt6sql6-sqlite libmariadb-dev mariadb-server mariadb-client \
zlib1g-dev libsqlite3-dev xvfb xauth cmake ninja-build g++ libgtest-dev \
fonts-dejavu-core poppler-utils shellcheck libsodium-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev galera-4 rsync \
libxlsxwriter-dev libzint-dev zbar-tools unzip libreoffice-calc-nogui dpkg-dev desktop-file-utils lintian"

install_packages() {
  local missing=()
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # Keep a freshly installed mariadb-server from starting the system service on 3306.
  local policy="${VELMORA_POLICY_RC:-/usr/sbin/policy-rc.d}" remove_policy=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
    "${sudo[@]}" chmod +x "$policy"
    remove_policy=1
  fi
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  if [ "$remove_policy" = 1 ]; then
    "${sudo[@]}" rm -f "$policy"
  fi
  return 0
}

# build_project BUILD_DIR BUILD_TYPE
build_project() {
  local dir="$1" type="$2"
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

# launch_mariadbd DATA_DIR PORT [mariadbd options...]  -> sets MARIADB_PID once the server answers on PORT
# Starts a server on an existing data folder, as MARIADB_USER (default: the caller).
launch_mariadbd() {
  local d="$1" port="$2"
  shift 2
  # A temporary folder of its own: a starting server deletes every "#sql" file in its temporary
  # folder, which would pull the on-disk temporary tables from under other servers sharing it.
  mkdir -p "$d/data" "$d/tmp"
  [ -z "${MARIADB_USER:-}" ] || chown "$MARIADB_USER:" "$d/tmp"
  /usr/sbin/mariadbd --no-defaults --user="${MARIADB_USER:-$(id -un)}" --datadir="$d/data" \
    --socket="$d/mysqld.sock" --pid-file="$d/mysqld.pid" --log-error="$d/err.log" --tmpdir="$d/tmp" \
    --port="$port" --bind-address=127.0.0.1 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-flush-log-at-trx-commit=2 "$@" >/dev/null 2>&1 &
  MARIADB_PID=$!
  local i=0
  until mysqladmin --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -uroot --connect-timeout=1 ping >/dev/null 2>&1; do
    sleep 0.1; i=$((i+1))
    if [ $i -gt 600 ] || ! kill -0 "$MARIADB_PID" 2>/dev/null; then
      echo "MariaDB did not start on port $port, see $d/err.log" >&2; return 1
    fi
  done
}

# start_mariadb DATA_DIR PORT PASSWORD [mariadbd options...]  -> sets MARIADB_PID
# Initialises DATA_DIR on first use and sets the root password for every local root account.
start_mariadb() {
  local d="$1" port="$2" pass="$3"
  shift 3
  mkdir -p "$d"
  local fresh=0
  if [ ! -d "$d/data/mysql" ]; then
    mariadb-install-db --no-defaults --user="${MARIADB_USER:-$(id -un)}" --datadir="$d/data" \
      --auth-root-authentication-method=normal --skip-test-db >"$d/install.log" 2>&1 \
      || { echo "mariadb-install-db failed, see $d/install.log" >&2; return 1; }
    fresh=1
  fi
  launch_mariadbd "$d" "$port" "$@" || return 1
  if [ $fresh = 1 ]; then
    mariadb --no-defaults --protocol=SOCKET -S "$d/mysqld.sock" -uroot <<SQL
CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY '$pass';
CREATE USER IF NOT EXISTS 'root'@'::1' IDENTIFIED BY '$pass';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'root'@'::1' WITH GRANT OPTION;
ALTER USER 'root'@'localhost' IDENTIFIED BY '$pass';
DELETE FROM mysql.global_priv WHERE User='root' AND Host NOT IN ('localhost','127.0.0.1','::1');
DELETE FROM mysql.global_priv WHERE User='';
FLUSH PRIVILEGES;
SQL
  fi
}

# shop_buffer_pool -> the buffer pool a shop's server gets: a quarter of this machine's memory, at
# least 128 MB, or VELMORA_DB_BUFFER_POOL when set. The default 128 MB holds little of a large shop:
# every sale then reads its items' stock cards and the scanned items from disk.
shop_buffer_pool() {
  local mb
  mb=$(awk '/^MemTotal:/ { print int($2 / 1024 / 4) }' /proc/meminfo)
  [ "${mb:-0}" -ge 128 ] || mb=128
  echo "${VELMORA_DB_BUFFER_POOL:-${mb}M}"
}

stop_mariadb() {
  local pid="$1"
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  local i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done
  kill -KILL "$pid" 2>/dev/null || true
}

free_port() {
  python3 - <<'PY' 2>/dev/null || echo $((20000 + RANDOM % 20000))
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}
