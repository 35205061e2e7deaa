#!/bin/sh
# Installs what the build and the tests need on a fresh Debian machine.
# As root it installs through apt-get; otherwise it names the one command
# to run and stops.
set -eu

PKGS="cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth netpbm clang libclang-rt-14-dev"
# The browser version and its test: the compiler, a browser to run it in,
# node for the test's driver and python3 for `make web-serve`.
PKGS="$PKGS emscripten chromium nodejs python3"

missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages:$missing"
  echo "Run:  sudo apt-get install -y$missing"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "Installing:$missing"
# A fresh machine may have stale or empty package lists: update and retry once.
if ! apt-get install -y --no-install-recommends $missing </dev/null; then
  apt-get update </dev/null
  apt-get install -y --no-install-recommends $missing </dev/null
fi
