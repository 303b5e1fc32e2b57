#!/usr/bin/env bash
# velmora-server-setup: prepares the shop's server PC in one step, run as root after installing the
# velmora package and mariadb-server:
#   - the distribution's MariaDB listens on the shop's network, with a buffer pool sized to this
#     machine and utf8 text (a file in /etc/mysql/mariadb.conf.d/);
#   - the shop's database and the workstations' account with the least rights the program needs;
#   - a systemd timer backing the database up every night, keeping 7 daily and 4 weekly backups and
#     writing one log line per run.
# Running it again changes nothing that is already so. `velmora-server-setup backup` is what the
# timer runs.
set -euo pipefail

usage() {
  cat <<'TXT'
Pemakaian: velmora-server-setup [pilihan]
  --bind ALAMAT        alamat IP server di jaringan toko (bawaan 0.0.0.0: semua jaringan)
  --database NAMA      nama database toko (bawaan velmora)
  --account NAMA       akun database untuk komputer kasir/kantor (bawaan velmora)
  --network POLA       komputer yang boleh memakai akun itu, pola host MariaDB (bawaan %, contoh 192.168.1.%)
  --backup-dir FOLDER  folder backup harian (bawaan /var/backups/velmora)
  --backup-time WAKTU  jam backup harian untuk systemd (bawaan 23:30)
Password akun dibaca dari VELMORA_DB_PASSWORD; tanpa itu dibuat acak saat akun pertama kali dibuat.
Disimpan (hanya root yang dapat membaca) di /etc/velmora/server.conf untuk backup harian.
  velmora-server-setup backup   menjalankan satu backup dengan retensi (dipakai oleh timer).
TXT
}

# Where things go; the variables let a test point them at a scratch folder and a throwaway server.
CONF_DIR="${VELMORA_MARIADB_CONF_DIR:-/etc/mysql/mariadb.conf.d}"
SYSTEMD_DIR="${VELMORA_SYSTEMD_DIR:-/etc/systemd/system}"
ETC_DIR="${VELMORA_ETC_DIR:-/etc/velmora}"
LOG_FILE="${VELMORA_BACKUP_LOG:-/var/log/velmora/backup.log}"
# Arguments of the mariadb client for the server's administrator (default: root over the socket).
read -r -a ADMIN_ARGS <<<"${VELMORA_ADMIN_ARGS:-}"
SERVER_HOST="${VELMORA_SERVER_HOST:-127.0.0.1}"
SERVER_PORT="${VELMORA_SERVER_PORT:-3306}"

say() { echo "velmora-server-setup: $*"; }
fail() { echo "velmora-server-setup: Gagal: $*" >&2; exit 1; }

# buffer_pool -> a quarter of this machine's memory, at least 128 MB, as the program's own server.
buffer_pool() {
  local mb
  mb=$(awk '/^MemTotal:/ { print int($2 / 1024 / 4) }' /proc/meminfo)
  [ "${mb:-0}" -ge 128 ] || mb=128
  echo "${mb}M"
}

# put_file PATH MODE: writes stdin to PATH when it differs; returns 0 when it changed.
put_file() {
  local path="$1" mode="$2" new
  new="$(mktemp)"
  cat >"$new"
  if [ -f "$path" ] && cmp -s "$new" "$path"; then
    rm -f "$new"
    return 1
  fi
  mkdir -p "$(dirname "$path")"
  install -m "$mode" "$new" "$path"
  rm -f "$new"
  say "ditulis $path"
  return 0
}

admin_sql() { mariadb "${ADMIN_ARGS[@]}" --batch --skip-column-names -e "$1"; }

# sql_text VALUE -> VALUE as an SQL string literal.
sql_text() { printf "'%s'" "${1//\'/\'\'}"; }

# The server's settings file; the server restarts only when it changed.
configure_mariadb() {
  if put_file "$CONF_DIR/60-velmora.cnf" 0644 <<CNF; then
# Written by velmora-server-setup: the shop's workstations reach this server over the network.
[mysqld]
bind-address = $BIND
innodb_buffer_pool_size = $(buffer_pool)
character-set-server = utf8
collation-server = utf8_general_ci
CNF
    systemctl restart mariadb
  fi
}

# The account's password: given, kept from an earlier run, or made new.
account_password() {
  if [ -n "${VELMORA_DB_PASSWORD:-}" ]; then
    echo "$VELMORA_DB_PASSWORD"
  elif [ -f "$ETC_DIR/server.conf" ] && grep -q '^password=' "$ETC_DIR/server.conf"; then
    sed -n 's/^password=//p' "$ETC_DIR/server.conf"
  elif [ "$(admin_sql "SELECT count(*) FROM mysql.user WHERE user=$(sql_text "$ACCOUNT") AND host=$(sql_text "$NETWORK")")" != 0 ]; then
    # A new password would lock out the workstations that use the account.
    fail "akun $ACCOUNT@$NETWORK sudah ada; berikan passwordnya di VELMORA_DB_PASSWORD"
  else
    head -c 18 /dev/urandom | base64 | tr -d '/+='
  fi
}

# The workstations' account with the rights of the README's *Database account*, on the shop's
# database and the ones a restore puts beside it (<database>_pulih, <database>_lama).
create_account() {
  local pattern="${DATABASE//_/\\_}%"
  admin_sql "CREATE USER IF NOT EXISTS $(sql_text "$ACCOUNT")@$(sql_text "$NETWORK") IDENTIFIED BY $(sql_text "$PASSWORD");
ALTER USER $(sql_text "$ACCOUNT")@$(sql_text "$NETWORK") IDENTIFIED BY $(sql_text "$PASSWORD");
GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, CREATE TEMPORARY TABLES, LOCK TABLES,
      EXECUTE, CREATE ROUTINE, ALTER ROUTINE, TRIGGER ON \`$pattern\`.* TO $(sql_text "$ACCOUNT")@$(sql_text "$NETWORK");"
}

# The database, made by the program with the account (so that its procedures and triggers belong
# to it) unless it holds the program's tables already.
create_database() {
  local present
  present=$(admin_sql "SELECT count(*) FROM information_schema.tables WHERE table_schema=$(sql_text "$DATABASE") AND table_name='kartu_stok'")
  if [ "$present" != "0" ]; then
    say "database $DATABASE sudah ada"
    return
  fi
  VELMORA_DB_PASSWORD="$PASSWORD" velmora --create-database --host "$SERVER_HOST" --port "$SERVER_PORT" \
    --user "$ACCOUNT" --database "$DATABASE"
}

install_timer() {
  local changed=1
  put_file "$ETC_DIR/server.conf" 0600 <<CONF && changed=0
# Written by velmora-server-setup; read by the nightly backup.
host=$SERVER_HOST
port=$SERVER_PORT
user=$ACCOUNT
database=$DATABASE
backup_dir=$BACKUP_DIR
password=$PASSWORD
CONF
  put_file "$SYSTEMD_DIR/velmora-backup.service" 0644 <<UNIT && changed=0
[Unit]
Description=Backup harian database Velmora
After=mariadb.service

[Service]
Type=oneshot
ExecStart=/usr/bin/velmora-server-setup backup
UNIT
  put_file "$SYSTEMD_DIR/velmora-backup.timer" 0644 <<UNIT && changed=0
[Unit]
Description=Backup harian database Velmora

[Timer]
OnCalendar=*-*-* $BACKUP_TIME
Persistent=true

[Install]
WantedBy=timers.target
UNIT
  if [ $changed -eq 0 ]; then
    systemctl daemon-reload
    systemctl enable --now velmora-backup.timer
  fi
}

# One backup, then the retention: of the backups, newest first, the newest of each of the last 7
# days that have one and of each of the last 4 weeks stay; the others go. One line in the log.
nightly_backup() {
  [ -f "$ETC_DIR/server.conf" ] || fail "$ETC_DIR/server.conf tidak ada; jalankan velmora-server-setup dahulu"
  local key value host="" port="" user="" database="" dir="" password=""
  while IFS='=' read -r key value; do
    case "$key" in
      host) host="$value" ;; port) port="$value" ;; user) user="$value" ;;
      database) database="$value" ;; backup_dir) dir="$value" ;; password) password="$value" ;;
    esac
  done <"$ETC_DIR/server.conf"
  mkdir -p "$dir" "$(dirname "$LOG_FILE")"
  chmod 0700 "$dir"
  local out status=0
  out=$(VELMORA_DB_PASSWORD="$password" velmora --backup "$dir" --host "$host" --port "$port" --user "$user" \
        --database "$database" 2>&1) || status=$?
  local -A days=() weeks=()
  local stamp file day week removed=0
  while read -r stamp file; do
    day=$(date -d "@${stamp%.*}" +%F)
    week=$(date -d "@${stamp%.*}" +%G-%V)
    local keep=1
    if [ -z "${days[$day]:-}" ] && [ ${#days[@]} -lt 7 ]; then days[$day]=1; keep=0; fi
    if [ -z "${weeks[$week]:-}" ] && [ ${#weeks[@]} -lt 4 ]; then weeks[$week]=1; keep=0; fi
    if [ $keep -ne 0 ]; then rm -f -- "$file"; removed=$((removed + 1)); fi
  done < <(find "$dir" -maxdepth 1 -type f -name '*.qvb' -printf '%T@ %p\n' | sort -rn)
  local line
  line="$(date '+%F %T') backup $database: $(echo "$out" | tail -n 1) (status $status, $removed lama dihapus)"
  echo "$line" | tee -a "$LOG_FILE"
  return $status
}

if [ "${1:-}" = "backup" ]; then
  nightly_backup
  exit $?
fi

BIND=0.0.0.0 DATABASE=velmora ACCOUNT=velmora NETWORK=% BACKUP_DIR=/var/backups/velmora BACKUP_TIME=23:30
while [ $# -gt 0 ]; do
  case "$1" in
    --bind) BIND="$2"; shift 2 ;;
    --database) DATABASE="$2"; shift 2 ;;
    --account) ACCOUNT="$2"; shift 2 ;;
    --network) NETWORK="$2"; shift 2 ;;
    --backup-dir) BACKUP_DIR="$2"; shift 2 ;;
    --backup-time) BACKUP_TIME="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ "$DATABASE" =~ ^[A-Za-z0-9_]+$ ]] || fail "nama database hanya boleh huruf, angka dan _"
[[ "$ACCOUNT" =~ ^[A-Za-z0-9_]+$ ]] || fail "nama akun hanya boleh huruf, angka dan _"
[[ "$BACKUP_TIME" =~ ^[0-9]{1,2}:[0-9]{2}$ ]] || fail "waktu backup harus JJ:MM"
[[ "$BIND" =~ ^[0-9A-Fa-f.:]+$ ]] || fail "alamat --bind harus alamat IP"
[[ "$NETWORK" =~ ^[A-Za-z0-9.%:_-]+$ ]] || fail "pola --network tidak sah"
[[ "$BACKUP_DIR" = /* && "$BACKUP_DIR" != *$'\n'* ]] || fail "--backup-dir harus folder lengkap (diawali /)"
PASSWORD="$(account_password)"
[[ -n "$PASSWORD" && "$PASSWORD" != *$'\n'* ]] || fail "password akun tidak sah"

configure_mariadb
create_account
create_database
install_timer
say "selesai: database $DATABASE, akun $ACCOUNT@$NETWORK, backup harian $BACKUP_TIME ke $BACKUP_DIR"
