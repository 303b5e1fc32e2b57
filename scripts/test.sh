#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway MariaDB on a free loopback port,
# runs every test offscreen, stops the server on every exit path and exits with the tests' status.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

install_packages
BUILD="${VELMORA_BUILD_DIR:-$ROOT/build-test}"
build_project "$BUILD" RelWithDebInfo

# The throwaway server keeps its data in memory when it can: creating a schema per test program is
# dominated by file syncs otherwise.
SCRATCH=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && SCRATCH=/dev/shm
TMP="$(mktemp -d "$SCRATCH/velmora-test.XXXXXX")"
PORT="$(free_port)"
MARIADB_PID=""
trap 'stop_mariadb "$MARIADB_PID"; rm -rf "$TMP"' EXIT INT TERM
start_mariadb "$TMP/db" "$PORT" "tupk418"

export VELMORA_TEST_HOST=127.0.0.1 VELMORA_TEST_PORT="$PORT" VELMORA_TEST_USER=root VELMORA_TEST_PASSWORD=tupk418
export QT_QPA_PLATFORM=offscreen TEMP="$TMP"
cd "$BUILD"
set +e
ctest --output-on-failure -j "$(nproc)" "$@"
status=$?
exit $status
