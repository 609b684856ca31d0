#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, PARALLEL at a time (one
# core each), over a corpus seeded from the content in assets/ and the seeds in
# fuzz/seeds/. Findings go to build/fuzz/findings/; the exit code is 1 if any.
# usage: fuzz/run.sh [SECONDS] [PARALLEL] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
secs=${1:-30}
par=${2:-2}
shift $(($# > 2 ? 2 : $#))
bin=build/fuzz
work=$bin/corpus
mkdir -p "$bin/findings" "$bin/logs"

seed() {
  local target=$1
  shift
  mkdir -p "$work/$target"
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$work/$target/seed-$(basename "$f")"; done
}
seed scene_load assets/scenes/*.json
seed resource_load assets/resources/*.json
seed animation_load assets/anim/*.json
seed data_load assets/data/*.json
seed settings_load fuzz/seeds/settings/*
seed input_script fuzz/seeds/scripts/*
seed renderer_cache fuzz/seeds/renderer/*
seed picture_cache fuzz/seeds/pictures/*
seed page_query fuzz/seeds/queries/*

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for b in "$bin"/fuzz_*; do [ -x "$b" ] && targets+=("$(basename "$b" | sed 's/^fuzz_//')"); done
fi

run_one() {
  local t=$1
  "$bin/fuzz_$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$bin/findings/$t-" "$work/$t" >"$bin/logs/$t.log" 2>&1
  local rc=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$bin/logs/$t.log" | grep -o '[0-9]*$')
  echo "fuzz $t: ${runs:-?} runs in ${secs} s, $([ $rc -eq 0 ] && echo "no findings" || echo "FINDING (see $bin/logs/$t.log)")"
  return $rc
}
export -f run_one
export bin work secs
printf '%s\n' "${targets[@]}" | xargs -P "$par" -I{} bash -c 'run_one {}'
