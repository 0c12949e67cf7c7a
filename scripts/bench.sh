#!/usr/bin/env bash
# Builds the benchmarks in the normal configuration (build/) and runs them:
# each prints its figure as a ratio to its floor or goal (docs/performance.md).
#   scripts/bench.sh              every figure
#   scripts/bench.sh load|map|heap|instructions   one of them
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
what="${1:-all}"
command -v valgrind >/dev/null || { echo "valgrind is needed: scripts/setup.sh installs it" >&2; exit 2; }
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" trialhost trimset_load_bench map_import_bench instance_heap_bench >/dev/null
run() { [ "$what" = all ] || [ "$what" = "$1" ]; }
if run load; then "$build/bench/trimset_load_bench" --benchmark_filter=LoadOverParse; fi
if run map; then "$build/bench/map_import_bench"; fi
if run heap; then "$build/bench/instance_heap_bench"; fi
if run instructions; then python3 "$root/bench/plugin_instructions.py" "$build"; fi
