#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail

packages=(cmake ninja-build g++ python3 libgtest-dev libgmock-dev nlohmann-json3-dev libcli11-dev libbenchmark-dev)
# The fuzz test: clang++ with libFuzzer and the sanitizers' runtimes.
packages+=(clang libclang-rt-dev)
# The benchmarks' instruction counts (scripts/bench.sh).
packages+=(valgrind)
# The Windows build ("setup.sh windows", from scripts/build.sh windows): the
# 32-bit cross compiler, Wine (32-bit) to run its tests and trial host, Xvfb
# for the dialogs' screenshots.
if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-i686 wine wine32:i386 xvfb xauth)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture i386; else sudo dpkg --add-architecture i386; fi
  fi
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi
