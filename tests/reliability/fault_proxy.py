#!/usr/bin/env python3
"""A loopback TCP proxy in front of a database server that injects the faults of a bad network.

Usage: fault_proxy.py LISTEN_PORT SERVER_PORT SEED STATS_FILE [FAULTS]

Client packets are read whole (3-byte length, sequence byte, payload). Before a COMMIT the proxy
may: forward it and cut the connection before the answer comes back (the sale is stored, the till
never hears so); cut the connection without forwarding it (nothing is stored); or hold it for a
few seconds, then forward it or not, and cut (the till's read timeout fires first). Any other
statement may have its connection cut before it reaches the server. Counters of the faults injected
are written to STATS_FILE as JSON after each fault. With FAULTS (a comma-separated list of
commit_answer_withheld, dropped_before_commit, commit_held, none) the next COMMITs meet those faults
in that order and nothing else is injected.
"""
import json
import os
import random
import socket
import sys
import threading
import time

COMMIT = b"\x03COMMIT"
COM_QUERY = 0x03
RATES = {"commit_answer_withheld": 0.08, "dropped_before_commit": 0.04, "commit_held": 0.015}
DROP_ANY = 0.004
HOLD_SECONDS = 5.0

listen_port, server_port, seed, stats_path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
script = sys.argv[5].split(",") if len(sys.argv) > 5 else None
if script is not None:
    DROP_ANY = 0.0
rng = random.Random(seed)
lock = threading.Lock()
stats = {"connections": 0, "commit_answer_withheld": 0, "dropped_before_commit": 0, "commit_held": 0,
         "commit_held_then_forwarded": 0, "dropped": 0}


def count(name):
    with lock:
        stats[name] += 1
        tmp = stats_path + ".tmp"
        with open(tmp, "w") as f:
            json.dump(stats, f)
        os.replace(tmp, stats_path)


def draw():
    with lock:
        return rng.random()


def cut(*socks):
    for s in socks:
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        s.close()


def commit_fault():
    if script is not None:
        with lock:
            fault = script.pop(0) if script else "none"
        return None if fault == "none" else fault
    r = draw()
    for name, rate in RATES.items():
        if r < rate:
            return name
        r -= rate
    return None


def to_server(client, server, state):
    buf = b""
    try:
        while True:
            data = client.recv(65536)
            if not data:
                break
            buf += data
            while len(buf) >= 4:
                size = int.from_bytes(buf[:3], "little")
                if len(buf) < 4 + size:
                    break
                packet, buf = buf[:4 + size], buf[4 + size:]
                payload = packet[4:]
                fault = None
                if payload == COMMIT:
                    fault = commit_fault()
                elif payload[:1] == bytes([COM_QUERY]) and draw() < DROP_ANY:
                    fault = "dropped"
                if fault in ("dropped", "dropped_before_commit"):
                    count(fault)
                    cut(client, server)
                    return
                if fault == "commit_held":
                    count(fault)
                    state["mute"] = True
                    time.sleep(HOLD_SECONDS)
                    if script is not None or draw() < 0.5:
                        count("commit_held_then_forwarded")
                        server.sendall(packet)
                        time.sleep(0.2)
                    cut(client, server)
                    return
                if fault == "commit_answer_withheld":
                    count(fault)
                    state["mute"] = True
                    server.sendall(packet)
                    time.sleep(0.2)
                    cut(client, server)
                    return
                server.sendall(packet)
    except OSError:
        pass
    cut(client, server)


def to_client(server, client, state):
    try:
        while True:
            data = server.recv(65536)
            if not data:
                break
            if not state["mute"]:
                client.sendall(data)
    except OSError:
        pass
    cut(client, server)


def serve(client):
    try:
        server = socket.create_connection(("127.0.0.1", server_port), timeout=2)
        server.settimeout(None)
    except OSError:
        cut(client)
        return
    count("connections")
    state = {"mute": False}
    threading.Thread(target=to_client, args=(server, client, state), daemon=True).start()
    to_server(client, server, state)


def main():
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", listen_port))
    listener.listen(64)
    print("ready", flush=True)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client,), daemon=True).start()


main()
