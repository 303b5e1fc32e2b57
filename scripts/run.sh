#!/usr/bin/env bash
# Installs what is missing, builds (Release), starts the built-in server on 127.0.0.1:9393
# unless it already runs, and opens the program.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

install_packages
BUILD="$ROOT/build"
build_project "$BUILD" Release

DATA="${XDG_DATA_HOME:-$HOME/.local/share}/velmora/server"
if mysqladmin --no-defaults --protocol=TCP -h127.0.0.1 -P9393 -uroot --connect-timeout=1 ping >/dev/null 2>&1; then
  echo "Built-in server already running on 127.0.0.1:9393"
else
  start_mariadb "$DATA" 9393 "tupk418" --innodb-buffer-pool-size="$(shop_buffer_pool)"
  disown "$MARIADB_PID" 2>/dev/null || true
  echo "Built-in server started on 127.0.0.1:9393 (data in $DATA; stop with: kill \$(cat $DATA/mysqld.pid))"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: set DISPLAY (or run under xvfb-run) to open Velmora." >&2
  exit 1
fi
cd "$BUILD/bin"
exec ./velmora "$@"
