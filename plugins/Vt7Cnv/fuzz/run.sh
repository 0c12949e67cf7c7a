#!/bin/sh
# Builds the map file fuzzer with clang and runs it.
#   plugins/Vt7Cnv/fuzz/run.sh [seconds]       build, then run (default 180)
#   plugins/Vt7Cnv/fuzz/run.sh --build OUTPUT  only build (the CMake rule)
# The seed corpus is tests/corpus; new inputs go to a scratch folder
# ($VT7CNV_FUZZ_DIR, default /tmp/vt7cnv-fuzz) so that the kept corpus stays
# small. Crashes are written to the scratch folder. $VT7CNV_FUZZER runs an
# already built fuzzer instead; $CLANGXX is the compiler (clang++).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)

build() {
  "${CLANGXX:-clang++}" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/plugins/Vt7Cnv/src" -I"$root/framework/include" \
    "$here/map_file_fuzz.cpp" "$root/plugins/Vt7Cnv/src/CnvMapFile.cpp" "$root/plugins/Vt7Cnv/src/CnvMapConvert.cpp" \
    -o "$1"
}

if [ "${1:-}" = "--build" ]; then
  build "$2"
  exit 0
fi
seconds=${1:-180}
work=${VT7CNV_FUZZ_DIR:-/tmp/vt7cnv-fuzz}
mkdir -p "$work/corpus"
fuzzer=${VT7CNV_FUZZER:-$work/map_file_fuzz}
[ -n "${VT7CNV_FUZZER:-}" ] || build "$fuzzer"
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -max_len=140000 -artifact_prefix="$work/" \
  "$work/corpus" "$root/plugins/Vt7Cnv/tests/corpus"
