#!/usr/bin/env bash
# Times the program on shops of several sizes with one command: starts a private MariaDB server
# (data kept in $VELMORA_BENCH_DATA, default /dev/shm/velmora-bench, so a shop is generated only
# once), generates each size that is missing, runs velmora-bench on it and prints, per path, how
# much its median grows each time the shop doubles.
#
#   bash bench/run-sizes.sh                  # 10,000, 50,000 and 200,000 items
#   VELMORA_BENCH_SIZES="50000" bash bench/run-sizes.sh --runs 100
#
# A shop of n items gets n x 100 stock-card rows (the default 50,000 items: 5,000,000). Extra
# arguments go to velmora-bench. Results are kept in $VELMORA_BENCH_DATA/results/<items>.txt.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"

BUILD="${VELMORA_BUILD_DIR:-$ROOT/build-test}"
DATA="${VELMORA_BENCH_DATA:-/dev/shm/velmora-bench}"
PORT="${VELMORA_BENCH_PORT:-9494}"
read -r -a SIZES <<<"${VELMORA_BENCH_SIZES:-10000 50000 200000}"
export VELMORA_DB_PASSWORD="${VELMORA_DB_PASSWORD:-tupk418}"

for program in velmora-generate velmora-bench; do
  [ -x "$BUILD/bin/$program" ] || { echo "$BUILD/bin/$program is missing: build the project first" >&2; exit 1; }
done

MARIADB_PID=""
trap 'stop_mariadb "$MARIADB_PID"' EXIT INT TERM
start_mariadb "$DATA/server" "$PORT" "$VELMORA_DB_PASSWORD"
mkdir -p "$DATA/results"
failed=0

sql() {
  MYSQL_PWD="$VELMORA_DB_PASSWORD" mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$PORT" -uroot -N -e "$1"
}

for items in "${SIZES[@]}"; do
  database="velmora_bench_$items"
  if [ "$(sql "select count(*) from information_schema.schemata where schema_name='$database'")" = 0 ]; then
    echo "== generating $items items"
    "$BUILD/bin/velmora-generate" --port "$PORT" --database "$database" --create \
      --items "$items" --stock-rows "$((items * 100))"
  fi
  echo "== $items items"
  # A path that fails is reported by velmora-bench; the other sizes still run.
  if ! QT_QPA_PLATFORM=offscreen "$BUILD/bin/velmora-bench" --port "$PORT" --database "$database" "$@" \
    | tee "$DATA/results/$items.txt"; then
    failed=1
  fi
done

# Growth per doubling between consecutive sizes: (median2 / median1) ^ (1 / log2(items2 / items1)).
# A path that does not depend on the shop's size gives 1.0, one that grows with it 2.0.
[ "${#SIZES[@]}" -ge 2 ] || exit "$failed"
echo "== growth of the median per doubling of the shop"
previous=""
for items in "${SIZES[@]}"; do
  if [ -n "$previous" ]; then
    awk -v a="$previous" -v b="$items" '
      function median(line) { split(substr(line, 42), f, " "); return f[1] }
      FNR == 1 { file++ }
      /^[a-zA-Z].{39} +[0-9.]+ / {
        name = substr($0, 1, 40)
        if (file == 1) m1[name] = median($0); else if (name in m1 && m1[name] > 0) {
          g = (median($0) / m1[name]) ^ (1 / (log(b / a) / log(2)))
          printf "%s %7s -> %-7s x%.2f\n", name, a, b, g
        }
      }' "$DATA/results/$previous.txt" "$DATA/results/$items.txt"
  fi
  previous="$items"
done
exit "$failed"
