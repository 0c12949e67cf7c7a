#!/usr/bin/env bash
# Runs `trialhost validate` over every plug-in of every example Trimset, in the
# sanitizer configuration (leaks and double frees count as failures).
# Usage: scripts/validate-plugins.sh [normal|sanitize] [extra trialhost options]
# (SIS_VALIDATE_FULL_SUITE=1 adds the whole-suite Trimsets of examples/full-suite.)
# Defaults: sanitize, --max-runs 60 --seed 1 (a fixed sample of the host
# faults, so that a run replays; give another --seed or --max-runs 0 for more).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
config="sanitize"
if [ $# -gt 0 ] && { [ "$1" = normal ] || [ "$1" = sanitize ]; }; then config="$1"; shift; fi
dir="$("$root/scripts/build.sh" "$config")"
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
defaults=(--max-runs 60 --seed 1)
[ $# -gt 0 ] && defaults=()
status=0
shopt -s nullglob
for trimset in "$root"/examples/*/*.trimset.json; do
  # The whole-suite Trimsets hold every plug-in, each validated on its own
  # examples already; through all of them they take hours under the
  # sanitizers: only on request.
  if [[ "$trimset" == */examples/full-suite/* ]] && [ "${SIS_VALIDATE_FULL_SUITE:-0}" != 1 ]; then continue; fi
  plugins=$(python3 -c 'import json,sys; print(" ".join(p["name"] for p in json.load(open(sys.argv[1])).get("plugins", [])))' "$trimset")
  [ -n "$plugins" ] || continue
  echo "=== ${trimset#"$root"/}"
  # shellcheck disable=SC2086
  "$dir/host/trialhost" validate $plugins --trimset "$trimset" --plugins "$dir/plugins" "${defaults[@]}" "$@" || status=1
done
exit $status
