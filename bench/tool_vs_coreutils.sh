#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process timings of the lindqar tool against the coreutils it stands beside:
#   lindqar sort            vs  LC_ALL=C sort     (1M lines)
#   lindqar sort --natural  vs  sort -V           (1M lines)
#   lindqar checksum        vs  cksum             (a warm 1 GiB file)
# Not a test: run it by hand on a release build.
#   bench/tool_vs_coreutils.sh build/release/tools/lindqar/lindqar
# Uses hyperfine when it is installed, else bash's own `time` over a few runs. The data go
# to a temporary directory that is removed at the end.
set -euo pipefail
tool=$(realpath "${1:?usage: $0 PATH/TO/lindqar}")
runs=${RUNS:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# 1M lines of words and numbers, such as item names: letters, digit runs, case variants.
awk 'BEGIN { srand(7); for (i = 0; i < 1000000; i++) {
       printf "%s%c%d_%s\n", (rand() < 0.5 ? "item" : "Part"), 97 + int(rand() * 26), int(rand() * 100000),
              substr("abcdefghijklmnopqrstuvwxyz", 1 + int(rand() * 20), 1 + int(rand() * 6)) } }' > "$dir/lines.txt"
# 1 GiB of bytes after a header line, read once so that it is in the page cache.
{ echo "# header"; head -c $((1024 * 1024 * 1024)) /dev/urandom; } > "$dir/big.bin"
cat "$dir/big.bin" > /dev/null

compare() {  # NAME, COMMAND_A, COMMAND_B
  echo "== $1"
  if command -v hyperfine > /dev/null; then
    hyperfine --warmup 1 --runs "$runs" --style basic "$2" "$3"
  else
    for command in "$2" "$3"; do
      echo "-- $command"
      for _ in $(seq "$runs"); do ( TIMEFORMAT='%R s'; time sh -c "$command" ); done
    done
  fi
}

compare "sort, byte order" "$tool sort $dir/lines.txt > /dev/null" "LC_ALL=C sort $dir/lines.txt > /dev/null"
compare "sort, natural order" "$tool sort --natural $dir/lines.txt > /dev/null" "sort -V $dir/lines.txt > /dev/null"
compare "checksum of 1 GiB" "$tool checksum $dir/big.bin > /dev/null" "cksum $dir/big.bin > /dev/null"
