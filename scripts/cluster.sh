#!/usr/bin/env bash
# A local cluster of three MariaDB servers that replicate every commit to each other (Galera), on
# loopback ports, with all its data in one folder. For the cluster test and for trying Velmora
# against more than one server.
#
#   bash scripts/cluster.sh start DIR [PASSWORD]   start the cluster (created on first use, root password
#                                                  PASSWORD, default tupk418); prints its servers
#   bash scripts/cluster.sh stop DIR               stop every node (the data stays for the next start)
#   bash scripts/cluster.sh kill DIR N             kill node N (1-3) at once, as a power cut would
#   bash scripts/cluster.sh rejoin DIR N [PASSWORD]  start node N again; returns once it has caught up
#   bash scripts/cluster.sh ports DIR              the nodes' client ports, comma separated
#
# Node N listens for clients on BASE+4(N-1); the three ports after it carry the cluster's own
# traffic, the catch-up of a node that was away, and a full copy for a node that starts empty.
# Exits 3 when the Galera provider is not installed (nothing is started then).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "$0")/common.sh"

PROVIDER="${VELMORA_GALERA_PROVIDER:-/usr/lib/galera/libgalera_smm.so}"
NODES=3
# Started by root the nodes run as the database account: a node that was away catches up through a
# file-copy service that would otherwise run as nobody and could not write into the node's folder.
if [ "$(id -u)" -eq 0 ] && id mysql >/dev/null 2>&1; then
  export MARIADB_USER=mysql
fi

usage() {
  sed -n '6,11p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# A base port with the 4 ports of every node free.
pick_base() {
  python3 - "$NODES" <<'PY'
import random, socket, sys
n = int(sys.argv[1]) * 4
for _ in range(200):
    base = random.randrange(20000, 60000 - n)
    try:
        socks = []
        for p in range(base, base + n):
            s = socket.socket(); s.bind(("127.0.0.1", p)); socks.append(s)
        print(base); break
    except OSError:
        pass
    finally:
        for s in socks: s.close()
else:
    sys.exit("no free ports")
PY
}

base_port() { cat "$DIR/base_port"; }
client_port() { echo $(( $(base_port) + 4 * ($1 - 1) )); }

ports() {
  local list=() i
  for i in $(seq 1 $NODES); do list+=("$(client_port "$i")"); done
  (IFS=,; echo "${list[*]}")
}

# node_options N: the replication options of node N.
node_options() {
  local n="$1" base addresses=() i
  base="$(base_port)"
  for i in $(seq 1 $NODES); do addresses+=("127.0.0.1:$((base + 4 * (i - 1) + 1))"); done
  local own=$((base + 4 * (n - 1)))
  local peers
  peers="$(IFS=,; echo "${addresses[*]}")"
  NODE_OPTIONS=(
    --wsrep-on=ON --wsrep-provider="$PROVIDER" --wsrep-cluster-name=velmora
    --wsrep-cluster-address="gcomm://$peers" --wsrep-node-name="node$n"
    --wsrep-node-address="127.0.0.1:$((own + 1))"
    # A node that stops answering is left out after about 3 s, so the others carry on soon.
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$((own + 1));ist.recv_addr=127.0.0.1:$((own + 2));gcache.size=64M;evs.keepalive_period=PT0.5S;evs.suspect_timeout=PT3S;evs.inactive_timeout=PT5S;evs.inactive_check_period=PT0.5S;evs.install_timeout=PT5S"
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$((own + 3))"
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2
    --innodb-log-file-size=16M
  )
}

# wait_synced N: until node N has caught up with the cluster (at most a minute).
wait_synced() {
  local port state i=0
  port="$(client_port "$1")"
  while :; do
    state="$(MYSQL_PWD="$PASSWORD" mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -uroot -N -B \
      -e "show status like 'wsrep_local_state_comment'" 2>/dev/null | cut -f2 || true)"
    [ "$state" = "Synced" ] && return 0
    i=$((i + 1))
    if [ $i -gt 600 ]; then
      echo "node $1 did not join the cluster, see $DIR/node$1/err.log" >&2
      return 1
    fi
    sleep 0.1
  done
}

# Gives the nodes' folders to the account they run as.
own_folders() {
  [ -n "${MARIADB_USER:-}" ] || return 0
  chown -R "$MARIADB_USER:" "$DIR"
  if ! runuser -u "$MARIADB_USER" -- test -w "$DIR"; then
    echo "$DIR must be reachable by the account $MARIADB_USER (check the folders above it)" >&2
    exit 1
  fi
}

node_pid() {
  local f="$DIR/node$1/mysqld.pid"
  [ -s "$f" ] && kill -0 "$(cat "$f")" 2>/dev/null && cat "$f"
  return 0
}

# The position node N's data has reached ("uuid:seqno"): read from its state file after a clean stop,
# recovered from its storage after a crash.
position() {
  local state="$DIR/node$1/data/grastate.dat" uuid seqno
  uuid="$(sed -n 's/^uuid: *//p' "$state" 2>/dev/null)"
  seqno="$(sed -n 's/^seqno: *//p' "$state" 2>/dev/null)"
  if [ -n "$uuid" ] && [ -n "$seqno" ] && [ "$seqno" != -1 ]; then
    echo "$uuid:$seqno"
    return
  fi
  mkdir -p "$DIR/node$1/tmp"
  own_folders
  node_options "$1"
  /usr/sbin/mariadbd --no-defaults --user="${MARIADB_USER:-$(id -un)}" --datadir="$DIR/node$1/data" \
    --log-error="$DIR/node$1/recover.log" --tmpdir="$DIR/node$1/tmp" --innodb-flush-log-at-trx-commit=2 \
    "${NODE_OPTIONS[@]}" --wsrep-recover >/dev/null 2>&1 || true
  sed -n 's/.*WSREP: Recovered position: *//p' "$DIR/node$1/recover.log" | tail -1
}

# start_node N [--wsrep-new-cluster]: starts node N from its position, so that it only receives the
# commits it missed from the others (a full copy needs an account for the copy and is not set up).
start_node() {
  local n="$1" pos
  shift
  [ -z "$(node_pid "$n")" ] || return 0
  own_folders
  pos="$(position "$n")"
  node_options "$n"
  [ -z "$pos" ] || NODE_OPTIONS+=(--wsrep-start-position="$pos")
  launch_mariadbd "$DIR/node$n" "$(client_port "$n")" "${NODE_OPTIONS[@]}" "$@"
  disown "$MARIADB_PID" 2>/dev/null || true
  wait_synced "$n"
}

# A new cluster: node 1 is initialised (root password set) and stopped; the other nodes start as
# copies of it, so nothing has to be copied between running nodes.
create_cluster() {
  mkdir -p "$DIR/node1"
  own_folders
  node_options 1
  start_mariadb "$DIR/node1" "$(client_port 1)" "$PASSWORD" "${NODE_OPTIONS[@]}" --wsrep-new-cluster
  stop_mariadb "$MARIADB_PID"
  rm -f "$DIR/node1/data/gvwstate.dat"
  local i
  for i in $(seq 2 $NODES); do
    mkdir -p "$DIR/node$i"
    cp -a "$DIR/node1/data" "$DIR/node$i/data"
    rm -f "$DIR/node$i/data/galera.cache"
    sed -i 's/^safe_to_bootstrap: .*/safe_to_bootstrap: 0/' "$DIR/node$i/data/grastate.dat"
  done
  own_folders
}

# The node the cluster starts from: the one that left last (marked safe to start from). After every
# node crashed none is marked, and node 1 is taken.
first_node() {
  local i
  for i in $(seq 1 $NODES); do
    if grep -q '^safe_to_bootstrap: 1' "$DIR/node$i/data/grastate.dat" 2>/dev/null; then echo "$i"; return; fi
  done
  sed -i 's/^safe_to_bootstrap: .*/safe_to_bootstrap: 1/' "$DIR/node1/data/grastate.dat"
  echo 1
}

stop_node() {
  local pid
  pid="$(node_pid "$1")"
  stop_mariadb "$pid"
}

cmd="${1:-}"
[ $# -ge 2 ] || usage
DIR="$(mkdir -p "$2" && cd "$2" && pwd)"
case "$cmd" in
  start)
    PASSWORD="${3:-tupk418}"
    if [ ! -r "$PROVIDER" ]; then
      echo "The Galera provider $PROVIDER is not installed (package galera-4): no cluster." >&2
      exit 3
    fi
    [ -s "$DIR/base_port" ] || pick_base >"$DIR/base_port"
    [ -d "$DIR/node1/data/mysql" ] || create_cluster
    first="$(first_node)"
    start_node "$first" --wsrep-new-cluster
    for i in $(seq 1 $NODES); do [ "$i" = "$first" ] || start_node "$i"; done
    echo "Cluster running: servers 127.0.0.1 on ports $(ports) (data in $DIR)"
    ;;
  stop)
    # The last one to leave is marked as the one to start from next time.
    for i in $(seq $NODES -1 1); do stop_node "$i"; done
    ;;
  kill)
    [ $# -ge 3 ] || usage
    pid="$(node_pid "$3")"
    if [ -n "$pid" ]; then
      kill -KILL "$pid"
      while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    fi
    ;;
  rejoin)
    [ $# -ge 3 ] || usage
    PASSWORD="${4:-tupk418}"
    start_node "$3"
    ;;
  ports)
    ports
    ;;
  *)
    usage
    ;;
esac
