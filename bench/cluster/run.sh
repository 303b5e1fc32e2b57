#!/usr/bin/env bash
# The till's F10 on a 3-node cluster beside F10 on one server: starts a throwaway server and a
# throwaway cluster (scripts/cluster.sh), fills both with the same generated shop (velmora-generate,
# the small demo shop unless generator options are given), runs velmora-bench against each (the
# cluster through its first node) and prints the paths of both side by side, F10 first.
#   bash bench/cluster/run.sh [velmora-generate options, e.g. --items 20000 --stock-rows 1000000]
# VELMORA_BUILD_DIR chooses the build (default build-bench, built Release when missing);
# VELMORA_BENCH_RUNS the timed runs per path (default: velmora-bench's own).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../../scripts/common.sh
source "$(dirname "$0")/../../scripts/common.sh"

BUILD="${VELMORA_BUILD_DIR:-$ROOT/build-bench}"
if [ ! -x "$BUILD/bin/velmora-bench" ]; then
  install_packages
  build_project "$BUILD" Release
fi
SCRATCH=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && SCRATCH=/dev/shm
TMP="$(mktemp -d "$SCRATCH/velmora-cluster-bench.XXXXXX")"
chmod 755 "$TMP"  # the cluster's nodes may run as the database account
PASS=bench418
MARIADB_PID=""
cleanup() {
  stop_mariadb "$MARIADB_PID"
  bash "$ROOT/scripts/cluster.sh" stop "$TMP/cluster" >/dev/null 2>&1 || true
  rm -rf "$TMP"
}
trap cleanup EXIT INT TERM

PORT="$(free_port)"
start_mariadb "$TMP/single" "$PORT" "$PASS"
bash "$ROOT/scripts/cluster.sh" start "$TMP/cluster" "$PASS"
NODE1="$(bash "$ROOT/scripts/cluster.sh" ports "$TMP/cluster" | cut -d, -f1)"

generate_args=("$@")
[ ${#generate_args[@]} -gt 0 ] || generate_args=(--demo)
runs=()
[ -z "${VELMORA_BENCH_RUNS:-}" ] || runs=(--runs "$VELMORA_BENCH_RUNS")
export VELMORA_DB_PASSWORD="$PASS" QT_QPA_PLATFORM=offscreen
cd "$BUILD/bin"
for target in "single:$PORT" "cluster:$NODE1"; do
  name="${target%%:*}" port="${target#*:}"
  echo "== $name (127.0.0.1:$port): generating the shop"
  ./velmora-generate --port "$port" --database velmora_bench --replace "${generate_args[@]}" >/dev/null
  echo "== $name: velmora-bench"
  ./velmora-bench --port "$port" --database velmora_bench "${runs[@]}" | tee "$TMP/$name.txt"
done

echo
echo "F10 and the other paths, one server beside the cluster (median / p99 ms):"
printf '%-40s %20s %20s\n' path "one server" "cluster"
# The table rows of velmora-bench: a name of up to 36 characters, then median, p99, trips, ratio. A
# path that appears twice (the same list over two months) is numbered.
table() {
  grep -E '^.{36} +[0-9.]+ +[0-9.]+ ' "$1" | sed -E 's/^(.{36}) +([0-9.]+) +([0-9.]+).*/\1|\2 \/ \3/' |
    sed -E 's/ +[|]/|/' | awk -F'|' '{ n[$1]++; print (n[$1] > 1 ? $1 " (" n[$1] ")" : $1) "|" $2 }' |
    sort -t'|' -k1,1
}
join -t'|' <(table "$TMP/single.txt") <(table "$TMP/cluster.txt") |
  awk -F'|' '{ printf "%-40s %20s %20s\n", $1, $2, $3 }' >"$TMP/both.txt"
grep -E '^POS F10' "$TMP/both.txt" || true
grep -vE '^POS F10' "$TMP/both.txt" || true
