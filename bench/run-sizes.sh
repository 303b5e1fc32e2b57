#!/usr/bin/env bash
# Times the program on shops of several sizes with one command: starts a private MariaDB server
# (data kept on disk in $VELMORA_BENCH_DATA, default /var/tmp/velmora-bench, so a shop is generated
# only once), generates each size that is missing, runs velmora-bench on it and prints, per path,
# its figures at every size and how much its median grows each time the shop doubles.
#
#   bash bench/run-sizes.sh                  # 10,000, 50,000 and 200,000 items
#   VELMORA_BENCH_SIZES="50000" bash bench/run-sizes.sh --runs 100
#
# A shop of n items gets n x 100 stock-card rows (the default 50,000 items: 5,000,000). Extra
# arguments go to velmora-bench. Results are kept in $VELMORA_BENCH_DATA/results/<items>.txt.
#
# Every size is timed on a server started just before it (VELMORA_BENCH_RESTART=0: one server for
# all sizes, started once), so its figures carry the same conditions; each result begins with them:
# the buffer pool, how long the server had been up and how full its buffer pool was when the timing
# began, the machine's load then, and the build.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"

BUILD="${VELMORA_BUILD_DIR:-$ROOT/build-test}"
DATA="${VELMORA_BENCH_DATA:-/var/tmp/velmora-bench}"
PORT="${VELMORA_BENCH_PORT:-9494}"
read -r -a SIZES <<<"${VELMORA_BENCH_SIZES:-10000 50000 200000}"
export VELMORA_DB_PASSWORD="${VELMORA_DB_PASSWORD:-tupk418}"

for program in velmora-generate velmora-bench; do
  [ -x "$BUILD/bin/$program" ] || { echo "$BUILD/bin/$program is missing: build the project first" >&2; exit 1; }
done

RESTART="${VELMORA_BENCH_RESTART:-1}"
MARIADB_PID=""
trap 'stop_mariadb "$MARIADB_PID"' EXIT INT TERM
# The server as the run script starts the built-in one; VELMORA_DB_BUFFER_POOL=128M gives it the
# server's own default instead.
start_server() {
  stop_mariadb "$MARIADB_PID"
  start_mariadb "$DATA/server" "$PORT" "$VELMORA_DB_PASSWORD" --innodb-buffer-pool-size="$(shop_buffer_pool)"
}
start_server
echo "== buffer pool $(shop_buffer_pool)"
mkdir -p "$DATA/results"
failed=0

sql() {
  MYSQL_PWD="$VELMORA_DB_PASSWORD" mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$PORT" -uroot -N -e "$1"
}

# The conditions a size's figures were taken under, as one line.
conditions() {
  local pool uptime pages
  pool=$(sql "select @@innodb_buffer_pool_size div 1048576")
  uptime=$(sql "select variable_value from information_schema.global_status where variable_name='UPTIME'")
  pages=$(sql "select round(100 * sum(if(variable_name='INNODB_BUFFER_POOL_PAGES_DATA', variable_value, 0)) /
    sum(if(variable_name='INNODB_BUFFER_POOL_PAGES_TOTAL', variable_value, 0))) from information_schema.global_status
    where variable_name in ('INNODB_BUFFER_POOL_PAGES_DATA', 'INNODB_BUFFER_POOL_PAGES_TOTAL')")
  echo "conditions: $(date -u '+%Y-%m-%d %H:%M UTC'); buffer pool ${pool} MB, ${pages}% filled; server up ${uptime} s" \
    "($([ "$uptime" -lt 120 ] && echo "just started" || echo "running")); load $(cut -d' ' -f1-3 /proc/loadavg)" \
    "on $(nproc) cores; build $BUILD; velmora-bench ${*:-(default runs)}"
}

for items in "${SIZES[@]}"; do
  database="velmora_bench_$items"
  if [ "$(sql "select count(*) from information_schema.schemata where schema_name='$database'")" = 0 ]; then
    echo "== generating $items items"
    "$BUILD/bin/velmora-generate" --port "$PORT" --database "$database" --create \
      --items "$items" --stock-rows "$((items * 100))"
  fi
  echo "== $items items"
  [ "$RESTART" = 0 ] || start_server
  conditions "$@" | tee "$DATA/results/$items.txt"
  # A path that fails is reported by velmora-bench; the other sizes still run.
  if ! QT_QPA_PLATFORM=offscreen "$BUILD/bin/velmora-bench" --port "$PORT" --database "$database" "$@" \
    | tee -a "$DATA/results/$items.txt"; then
    failed=1
  fi
done

# Per path: the median (and the 99th percentile where there were enough runs) at every size, and
# the growth of the median per doubling between consecutive sizes: (m2 / m1) ^ (1 / log2(n2 / n1)).
# A path that does not depend on the shop's size gives 1.0, one that grows with it 2.0. Paths are
# matched by name, so their names carry no counts that differ between shops.
[ "${#SIZES[@]}" -ge 2 ] || exit "$failed"
files=()
for items in "${SIZES[@]}"; do
  files+=("$DATA/results/$items.txt")
  echo "== $items items, $(grep -m1 '^conditions:' "$DATA/results/$items.txt")"
done
echo "== median / p99 ms (p99 only from 100 runs on) per shop size, x the floor (the primary-key round"
echo "   trip of the same run) after the median, and the growth of the median per doubling of the shop"
awk -v sizes="${SIZES[*]}" '
  BEGIN { n = split(sizes, size, " ") }
  FNR == 1 { file++ }
  !/^conditions:/ && /^[a-zA-Z].{39} +[0-9.]+ / {
    name = substr($0, 1, 40)
    split(substr($0, 41), f, " ")
    if (!(name in seen)) { seen[name] = 1; order[++paths] = name }
    med[name, file] = f[1]; p99[name, file] = f[2]; floor[name, file] = f[5]
  }
  END {
    printf "%-40s", "path"
    for (i = 1; i <= n; i++) printf " %26s", size[i]
    for (i = 2; i <= n; i++) printf " %14s", "x " size[i - 1] ">" size[i]
    printf "\n"
    for (k = 1; k <= paths; k++) {
      name = order[k]
      printf "%s", name
      for (i = 1; i <= n; i++)
        printf " %26s", ((name, i) in med) ? med[name, i] " / " p99[name, i] " (x" floor[name, i] ")" : "-"
      for (i = 2; i <= n; i++) {
        if (((name, i) in med) && ((name, i - 1) in med) && med[name, i - 1] > 0)
          printf " %14.2f", (med[name, i] / med[name, i - 1]) ^ (1 / (log(size[i] / size[i - 1]) / log(2)))
        else
          printf " %14s", "-"
      }
      printf "\n"
    }
  }' "${files[@]}"
exit "$failed"
