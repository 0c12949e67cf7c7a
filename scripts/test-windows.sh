#!/usr/bin/env bash
# The Windows build under test: builds the 32-bit libraries (build-windows)
# and checks their exports; runs the Windows tests (Win32 dialogs drawn under
# Xvfb) and the trial host on every example Trimset and scenario under Wine,
# in English and French, comparing each report and verdict with the Linux
# trial host's (build/, built by scripts/build.sh normal).
#
# A machine whose kernel cannot run 32-bit programs cannot run 32-bit Wine:
# the same sources are then built for 64-bit Windows (build-windows64) and
# that twin runs under 64-bit Wine. Prints how long each part took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
start=$SECONDS
export WINEDEBUG=-all
dir32="$("$root/scripts/build.sh" windows)"
ctest --test-dir "$dir32" -R '^windows_dll_exports$' --output-on-failure
echo "windows: 32-bit libraries built and checked in $((SECONDS - start)) s"

if wine "$dir32/host/trialhost.exe" --help >/dev/null 2>&1; then
  dir="$dir32"
  wine=(wine)
else
  echo "windows: this machine cannot run 32-bit programs; testing the 64-bit build of the same sources"
  dir="$root/build-windows64"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DSIS_WERROR=ON >&2
  cmake --build "$dir" -j "$(nproc)" --target trialhost dialog_screenshots \
    $(cd "$root/plugins" && for p in */CMakeLists.txt; do echo "${p%/CMakeLists.txt}" "${p%/CMakeLists.txt}FRA"; done) >&2
  wine=(/usr/lib/wine/wine64)
fi
ctest --test-dir "$dir" -R '^windows_' --output-on-failure
echo "windows: Windows tests done at $((SECONDS - start)) s"

linux="$root/build"
[ -x "$linux/host/trialhost" ] || linux="$("$root/scripts/build.sh" normal)"
status=0
compare() {  # <what> <trialhost arguments...>
  local what="$1"; shift
  local a b ra rb
  set +e
  a="$("$linux/host/trialhost" "$@" --plugins "$linux/plugins" 2>&1)"; ra=$?
  b="$("${wine[@]}" "$dir/host/trialhost.exe" "$@" --plugins "$dir/plugins" 2>&1 | tr -d '\r')"; rb=$?
  set -e
  # The plug-in folders differ; everything else must be the same.
  a="${a//"$linux/plugins"/PLUGINS}"
  b="${b//"$dir/plugins"/PLUGINS}"
  if [ "$a" == "$b" ] && [ $ra -eq $rb ]; then
    echo "same    $what (exit $ra)"
  else
    echo "DIFFERS $what (Linux exit $ra, Windows exit $rb)"
    diff <(echo "$a") <(echo "$b") | head -20
    status=1
  fi
}
cd "$root"
shopt -s nullglob
for lang in en fr; do
  for trimset in examples/*/*.trimset.json; do compare "check $trimset --lang $lang" check "$trimset" --lang "$lang"; done
  for scenario in examples/*/*.scenario.json; do compare "run $scenario --lang $lang" run "$scenario" --lang "$lang"; done
done
echo "windows: examples compared at $((SECONDS - start)) s"
exit $status
