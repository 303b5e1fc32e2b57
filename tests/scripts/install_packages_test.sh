#!/usr/bin/env bash
# The install step of scripts/common.sh on a machine where one package is missing, without
# changing the machine: stand-ins for dpkg-query, apt-get, sudo and id come first on PATH and
# record their calls, and the policy-rc.d that keeps services from starting lives in a scratch
# folder. Each case runs install_packages under `set -euo pipefail`, as the run and test
# commands do, and checks that it returns 0, updates the package lists once and installs
# exactly the missing package.
set -euo pipefail

COMMON="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/common.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
FAILURES=0

fail() {
  echo "FAIL [$CASE]: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# stand_in NAME: an executable NAME in $WORK/bin running the script read from stdin.
stand_in() {
  { echo '#!/usr/bin/env bash'; cat; } >"$WORK/bin/$1"
  chmod +x "$WORK/bin/$1"
}

mkdir -p "$WORK/bin"
# Every package is installed except those named in FAKE_MISSING.
stand_in dpkg-query <<'SH'
echo "dpkg-query $*" >>"$FAKE_LOG"
pkg="${*: -1}"
for m in $FAKE_MISSING; do
  if [ "$m" = "$pkg" ]; then echo "dpkg-query: no packages found matching $pkg" >&2; exit 1; fi
done
printf "install ok installed"
SH
# Records each call, and for an install whether services were kept from starting meanwhile.
stand_in apt-get <<'SH'
policy=absent
if [ -x "$VELMORA_POLICY_RC" ]; then "$VELMORA_POLICY_RC"; policy="exit $?"; fi
echo "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}] [policy-rc.d: $policy]" >>"$FAKE_LOG"
SH
stand_in sudo <<'SH'
echo "sudo $1" >>"$FAKE_LOG"
exec "$@"
SH
# The user id the install step sees: root or another user.
stand_in id <<'SH'
if [ "${1:-}" = "-u" ]; then echo "$FAKE_UID"; else exec /usr/bin/id "$@"; fi
SH

# run_case NAME UID POLICY_BEFORE(present|absent) MISSING...
run_case() {
  CASE="$1"
  local uid="$2" before="$3"
  shift 3
  local dir="$WORK/$CASE" failures_before="$FAILURES"
  mkdir -p "$dir"
  export FAKE_LOG="$dir/calls" FAKE_MISSING="$*" FAKE_UID="$uid" VELMORA_POLICY_RC="$dir/policy-rc.d"
  : >"$FAKE_LOG"
  if [ "$before" = present ]; then
    printf '#!/bin/sh\nexit 101\n' >"$VELMORA_POLICY_RC"
    chmod +x "$VELMORA_POLICY_RC"
  fi

  local status=0
  PATH="$WORK/bin:$PATH" bash -c '
    set -euo pipefail
    source "$1"
    install_packages
    echo reached >"$2"' install "$COMMON" "$dir/after" >"$dir/out" 2>&1 || status=$?

  [ "$status" -eq 0 ] || fail "install_packages exited $status: $(cat "$dir/out")"
  [ -f "$dir/after" ] || fail "the script did not go on after install_packages"

  local updates installs
  updates="$(grep -c '^apt-get update' "$FAKE_LOG" || true)"
  installs="$(grep '^apt-get .*install' "$FAKE_LOG" || true)"
  if [ $# -eq 0 ]; then
    [ -z "$(grep '^apt-get' "$FAKE_LOG" || true)" ] || fail "apt-get ran with nothing missing: $(cat "$FAKE_LOG")"
  else
    [ "$updates" -eq 1 ] || fail "apt-get update ran $updates times"
    [ "$(printf '%s\n' "$installs" | grep -c .)" -eq 1 ] || fail "expected one install, got: $installs"
    local expected="apt-get install -y -q --no-install-recommends $* [DEBIAN_FRONTEND=noninteractive] [policy-rc.d: exit 101]"
    [ "$installs" = "$expected" ] || fail "install call was: $installs; expected: $expected"
    grep -q "^Installing: $*\$" "$dir/out" || fail "no 'Installing: $*' line: $(cat "$dir/out")"
  fi

  if [ "$uid" -eq 0 ]; then
    ! grep -q '^sudo' "$FAKE_LOG" || fail "sudo used as root"
  elif [ $# -gt 0 ]; then
    grep -q '^sudo apt-get' "$FAKE_LOG" || fail "apt-get not run through sudo"
    grep -q '^sudo env' "$FAKE_LOG" || fail "the install not run through sudo"
  fi

  # The policy file is as it was before: kept when it existed, removed when the step made it.
  if [ "$before" = present ]; then
    [ "$(cat "$VELMORA_POLICY_RC" 2>/dev/null)" = "$(printf '#!/bin/sh\nexit 101')" ] || fail "existing policy-rc.d changed"
  else
    [ ! -e "$VELMORA_POLICY_RC" ] || fail "policy-rc.d made by the install step was left behind"
  fi
  [ "$FAILURES" -ne "$failures_before" ] || echo "ok [$CASE]"
}

run_case root-policy-present 0 present shellcheck
run_case root-policy-absent 0 absent shellcheck
run_case user-policy-present 1000 present poppler-utils
run_case user-policy-absent 1000 absent poppler-utils
run_case nothing-missing 0 present

if [ "$FAILURES" -gt 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all install cases passed"
