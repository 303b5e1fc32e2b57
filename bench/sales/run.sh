#!/usr/bin/env bash
# Builds the sales list benchmark, starts a throwaway MariaDB and runs it.
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"
install_packages
BUILD="${VELMORA_BUILD_DIR:-$ROOT/build-bench}"
build_project "$BUILD" RelWithDebInfo
TMP="$(mktemp -d /tmp/velmora-bench.XXXXXX)"
PORT="$(free_port)"
MARIADB_PID=""
cleanup() { stop_mariadb "$MARIADB_PID"; rm -rf "$TMP"; }
trap cleanup EXIT INT TERM
start_mariadb "$TMP/db" "$PORT" "bench418"
export VELMORA_TEST_HOST=127.0.0.1 VELMORA_TEST_PORT="$PORT" VELMORA_TEST_USER=root VELMORA_TEST_PASSWORD=bench418
export VELMORA_TEST_DB=vb_sales QT_QPA_PLATFORM=offscreen TEMP="$TMP"
"$BUILD/bin/bench_sales_list" "$@"
