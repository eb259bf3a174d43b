#!/usr/bin/env bash
# Checks the package step of tools/bootstrap.sh as root and as a user, with
# stand-ins for id, sudo, dpkg-query and apt that record how they were called.
# A fresh machine has none of the packages, so every branch really installs.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin"
log="$work/calls.log"
for tool in apt-get debconf-set-selections; do
  printf '#!/bin/sh\necho "%s $* FRONTEND=$DEBIAN_FRONTEND" >> "%s"\ncat > /dev/null\n' "$tool" "$log" > "$work/bin/$tool"
done
printf '#!/bin/sh\necho "sudo $*" >> "%s"\n[ "$1" = -E ] && shift\nexec "$@"\n' "$log" > "$work/bin/sudo"
printf '#!/bin/sh\nexit 1\n' > "$work/bin/dpkg-query"
printf '#!/bin/sh\necho "$FAKE_UID"\n' > "$work/bin/id"
chmod +x "$work/bin/"*

fail() { echo "FAIL: $*"; cat "$log"; exit 1; }

for uid in 0 1000; do
  : > "$log"
  FAKE_UID=$uid PATH="$work/bin:$PATH" "$top/tools/bootstrap.sh" install > "$work/out" 2>&1 \
    || { cat "$work/out"; fail "install as uid $uid exited with an error"; }
  grep -q '^apt-get install -y .*cmake.* FRONTEND=noninteractive$' "$log" || fail "uid $uid: no apt-get install"
  grep -q '^apt-get update' "$log" || fail "uid $uid: no apt-get update"
  if [ "$uid" -eq 0 ]; then
    ! grep -q '^sudo' "$log" || fail "root must not go through sudo"
  else
    grep -q '^sudo -E apt-get install' "$log" || fail "a user must install through sudo -E"
  fi
done
echo "bootstrap install step: root and user branches pass"
