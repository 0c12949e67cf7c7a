#!/usr/bin/env bash
# Configures and builds one configuration: "normal" (warnings as errors) into
# build/, or "sanitize" (AddressSanitizer + UndefinedBehaviorSanitizer) into
# build-sanitize/, or "windows" (cross-compiled for the Windows host) into
# build-windows/. Prints the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
config="${1:-normal}"
case "$config" in
  normal) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIS_WERROR=ON) ;;
  sanitize) dir="$root/build-sanitize"; flags=(-DCMAKE_BUILD_TYPE=Debug -DSIS_WERROR=ON -DSIS_SANITIZE=ON) ;;
  # 32-bit Windows DLLs for the Dravix host (build-windows/plugins), the trial
  # host as trialhost.exe and the tests that run under Wine.
  windows) dir="$root/build-windows"
    flags=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" -DCMAKE_BUILD_TYPE=Release -DSIS_WERROR=ON) ;;
  *) echo "usage: $0 [normal|sanitize|windows]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh" "$config" >&2
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >&2
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
