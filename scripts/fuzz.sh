#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer, into build-fuzz/) and runs them.
#   scripts/fuzz.sh short                 each target for a fixed number of runs (CI)
#   scripts/fuzz.sh long [SECONDS] [TARGET...]
#                                         each target (default: all) for SECONDS
#                                         (default 3600), one after another
#   scripts/fuzz.sh build                 only build; prints the targets' folder
# Each target starts from its seed corpus fuzz/corpus/<target> (the map file
# fuzzer from plugins/Vt7Cnv/tests/corpus) with its dictionary
# fuzz/<target>.dict when there is one. New inputs go to
# build-fuzz/fuzz-work/<target>/corpus, so that the kept corpus stays small;
# a crash is written to build-fuzz/fuzz-work/<target>/ and the script fails.
# Replay one input: build-fuzz/fuzz/<target> <file>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-short}"
[ $# -gt 0 ] && shift
dir="$root/build-fuzz"
targets=(rules_fuzz table_reads_fuzz map_file_fuzz plugin_config_fuzz)

"$root/scripts/setup.sh" >&2
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DSIS_SANITIZE=ON -DSIS_FUZZ=ON "${launcher[@]}" >&2
cmake --build "$dir" -j "$(nproc)" --target fuzzers >&2

# The map file fuzzer's seeds stay with the plug-in's tests.
seeds_of() {
  if [ "$1" = map_file_fuzz ]; then echo "$root/plugins/Vt7Cnv/tests/corpus"; else echo "$root/fuzz/corpus/$1"; fi
}

# run TARGET libFuzzer-options...
run() {
  local target="$1"
  shift
  local work="$dir/fuzz-work/$target"
  mkdir -p "$work/corpus"
  local options=(-artifact_prefix="$work/" -print_final_stats=1)
  [ -f "$root/fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  [ "$target" = map_file_fuzz ] && options+=(-max_len=140000)
  # Every plug-in, the framework and the host are instrumented: with that many
  # coverage features the entropic schedule's bookkeeping costs more than it finds.
  [ "$target" = plugin_config_fuzz ] && options+=(-entropic=0)
  echo "=== $target $*"
  # shellcheck disable=SC2046
  (cd "$work" && "$dir/fuzz/$target" "${options[@]}" "$@" "$work/corpus" $(seeds_of "$target"))
}

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
case "$mode" in
  build) echo "$dir/fuzz" ;;
  short)
    # A fixed number of runs each, so that CI takes the same time every day.
    declare -A runs=([rules_fuzz]=100000 [table_reads_fuzz]=100000 [map_file_fuzz]=300000 [plugin_config_fuzz]=5000)
    for t in "${targets[@]}"; do run "$t" -runs="${runs[$t]}" -seed=1; done ;;
  long)
    seconds="${1:-3600}"
    [ $# -gt 0 ] && shift
    [ $# -gt 0 ] && targets=("$@")
    for t in "${targets[@]}"; do run "$t" -max_total_time="$seconds"; done ;;
  *) echo "usage: $0 short | long [SECONDS] [TARGET...] | build" >&2; exit 2 ;;
esac
