#!/usr/bin/env bash
# velmora-server-setup against the test command's throwaway server (VELMORA_TEST_*), never the
# system's: its settings file, timer and credentials go to scratch folders, a stand-in systemctl
# records what it would restart and enable, and the program of the build (argument: its folder)
# makes the database. The second run changes nothing; the nightly backup keeps 7 daily and 4
# weekly backups and logs one line.
set -euo pipefail

BIN="$(cd "$1" && pwd)"
SETUP="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/velmora-server-setup.sh"
WORK="$(mktemp -d)"
FAILURES=0
DATABASE=vt_server_setup ACCOUNT=vt_setup_kasir
sql() { MYSQL_PWD="$VELMORA_TEST_PASSWORD" mariadb --no-defaults --protocol=TCP -h"$VELMORA_TEST_HOST" \
          -P"$VELMORA_TEST_PORT" -u"$VELMORA_TEST_USER" --batch --skip-column-names -e "$1"; }
cleanup() {
  sql "DROP DATABASE IF EXISTS $DATABASE; DROP USER IF EXISTS '$ACCOUNT'@'%'" || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }
sql "DROP DATABASE IF EXISTS $DATABASE; DROP USER IF EXISTS '$ACCOUNT'@'%'"

mkdir -p "$WORK/bin"
printf '#!/usr/bin/env bash\necho "systemctl $*" >>"%s/systemctl.log"\n' "$WORK" >"$WORK/bin/systemctl"
chmod +x "$WORK/bin/systemctl"
export PATH="$WORK/bin:$BIN:$PATH" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
export VELMORA_MARIADB_CONF_DIR="$WORK/mariadb.conf.d" VELMORA_SYSTEMD_DIR="$WORK/systemd" \
  VELMORA_ETC_DIR="$WORK/etc" VELMORA_BACKUP_LOG="$WORK/log/backup.log" \
  VELMORA_SERVER_HOST="$VELMORA_TEST_HOST" VELMORA_SERVER_PORT="$VELMORA_TEST_PORT" \
  VELMORA_ADMIN_ARGS="--no-defaults --protocol=TCP --host=$VELMORA_TEST_HOST --port=$VELMORA_TEST_PORT --user=$VELMORA_TEST_USER"
export MYSQL_PWD="$VELMORA_TEST_PASSWORD"
setup() {
  bash "$SETUP" --bind 192.168.1.10 --database "$DATABASE" --account "$ACCOUNT" --backup-dir "$WORK/backups" \
    --backup-time 22:15 >"$WORK/run.out" 2>&1 || { cat "$WORK/run.out" >&2; fail "setup exited $?"; }
}
snapshot() {
  (cd "$WORK" && find mariadb.conf.d systemd etc -type f -exec stat -c '%n %a %Y' {} \; -exec md5sum {} \; | sort)
  sql "SHOW GRANTS FOR '$ACCOUNT'@'%'"
}

setup
conf="$VELMORA_MARIADB_CONF_DIR/60-velmora.cnf"
grep -qx 'bind-address = 192.168.1.10' "$conf" || fail "bind address: $(cat "$conf")"
grep -qE '^innodb_buffer_pool_size = [0-9]+M$' "$conf" || fail "buffer pool: $(cat "$conf")"
grep -qx 'character-set-server = utf8' "$conf" || fail "character set: $(cat "$conf")"
grep -qx 'OnCalendar=\*-\*-\* 22:15' "$WORK/systemd/velmora-backup.timer" || fail "timer: $(cat "$WORK/systemd/velmora-backup.timer")"
grep -qx 'ExecStart=/usr/bin/velmora-server-setup backup' "$WORK/systemd/velmora-backup.service" || fail "service"
[ "$(stat -c %a "$WORK/etc/server.conf")" = 600 ] || fail "server.conf is readable by others"
expected_calls=$'systemctl restart mariadb\nsystemctl daemon-reload\nsystemctl enable --now velmora-backup.timer'
[ "$(cat "$WORK/systemctl.log")" = "$expected_calls" ] || fail "systemctl calls: $(cat "$WORK/systemctl.log")"
[ "$(sql "SELECT count(*) FROM information_schema.tables WHERE table_schema='$DATABASE' AND table_name='kartu_stok'")" = 1 ] \
  || fail "no database made: $(cat "$WORK/run.out")"
# The account works on its database and sees nothing else.
password="$(sed -n 's/^password=//p' "$WORK/etc/server.conf")"
as_account() { MYSQL_PWD="$password" mariadb --no-defaults --protocol=TCP -h"$VELMORA_TEST_HOST" -P"$VELMORA_TEST_PORT" \
                 -u"$ACCOUNT" --batch --skip-column-names -e "$1" 2>&1; }
[ "$(as_account "SELECT count(*) FROM $DATABASE.user_level")" -ge 1 ] 2>/dev/null || fail "account cannot read its database"
refused="$(as_account "SELECT count(*) FROM mysql.user" || true)"
[[ "$refused" == *"command denied"* ]] || fail "account reads the server's users: $refused"
[ "$(sql "SELECT definer FROM information_schema.routines WHERE routine_schema='$DATABASE' LIMIT 1")" = "$ACCOUNT@%" ] \
  || fail "procedures not made by the account"

before="$(snapshot)"
sleep 1  # a rewritten file would show a newer time
setup
[ "$(snapshot)" = "$before" ] || fail "the second run changed something: $(diff <(echo "$before") <(snapshot))"
[ "$(wc -l <"$WORK/systemctl.log")" = 3 ] || fail "the second run restarted or enabled again: $(cat "$WORK/systemctl.log")"
grep -q "sudah ada" "$WORK/run.out" || fail "the second run did not find the database: $(cat "$WORK/run.out")"

# The nightly backup: 40 days of earlier backups, one a day; after the run the newest 7 days stay,
# and the newest of each of the 4 latest weeks; nothing older than three weeks and a few days.
mkdir -p "$WORK/backups"
for n in $(seq 1 40); do touch -d "$n days ago 12:00" "$WORK/backups/lama_$n.qvb"; done
bash "$SETUP" backup >"$WORK/backup.out" 2>&1 || fail "backup exited $?: $(cat "$WORK/backup.out")"
[ "$(wc -l <"$WORK/log/backup.log")" = 1 ] || fail "log lines: $(cat "$WORK/log/backup.log")"
grep -q "backup $DATABASE: Selesai: .*\.qvb (status 0," "$WORK/log/backup.log" || fail "log: $(cat "$WORK/log/backup.log")"
new=$(find "$WORK/backups" -name "*_${DATABASE}_*.qvb" | wc -l)
[ "$new" = 1 ] || fail "tonight's backup is missing ($new)"
for n in 1 2 3 4 5 6; do [ -f "$WORK/backups/lama_$n.qvb" ] || fail "the backup of $n days ago went"; done
kept=$(find "$WORK/backups" -name 'lama_*.qvb' | wc -l)
if [ "$kept" -lt 8 ] || [ "$kept" -gt 10 ]; then fail "kept $kept earlier backups"; fi
for n in $(seq 22 40); do [ ! -f "$WORK/backups/lama_$n.qvb" ] || fail "the backup of $n days ago stayed"; done
weekly=0
for n in $(seq 15 21); do [ ! -f "$WORK/backups/lama_$n.qvb" ] || weekly=$((weekly + 1)); done
[ "$weekly" = 1 ] || fail "the fourth week keeps $weekly backups"

# Without its password (server.conf lost, none given) the existing account is left alone: a new
# password would lock the workstations out.
mv "$WORK/etc/server.conf" "$WORK/server.conf.kept"
if bash "$SETUP" --database "$DATABASE" --account "$ACCOUNT" --backup-dir "$WORK/backups" >"$WORK/run.out" 2>&1; then
  fail "an existing account got a new password"
fi
grep -q "sudah ada; berikan passwordnya" "$WORK/run.out" || fail "no reason given: $(cat "$WORK/run.out")"
[ "$(as_account "SELECT 1")" = 1 ] || fail "the account's password changed"

[ "$FAILURES" = 0 ] || { echo "$FAILURES failure(s)" >&2; exit 1; }
echo "server setup: all checks passed"
