#!/bin/sh
# run_fuzz_smoke.sh SEEDS_TOOL FUZZER SECONDS
set -eu
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$1" "$corpus"
"$2" -max_total_time="$3" -max_len=1024 -print_final_stats=1 "$corpus"
