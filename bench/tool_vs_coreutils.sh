#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-process timings of the lindqar tool against the coreutils it stands beside:
#   lindqar sort            vs  LC_ALL=C sort     (1M lines; unpinned, and both on 3 cores)
#   lindqar sort --natural  vs  sort -V           (1M lines)
#   lindqar checksum        vs  cat > /dev/null   (a warm 1 GiB file: the cost of the read)
#   lindqar checksum        vs  xargs -P3 cksum   (three warm 1 GiB files)
# Not a test: run it by hand on a release build.
#   bench/tool_vs_coreutils.sh build/release/tools/lindqar/lindqar
# Uses farm-bench when it is installed (A/B ratios taken pair by pair; quote the median),
# else hyperfine, else bash's own `time` over a few runs. The data go to a temporary
# directory that is removed at the end.
set -euo pipefail
tool=$(realpath "${1:?usage: $0 PATH/TO/lindqar}")
runs=${RUNS:-7}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

# 1M lines of words and numbers, such as item names: letters, digit runs, case variants.
awk 'BEGIN { srand(7); for (i = 0; i < 1000000; i++) {
       printf "%s%c%d_%s\n", (rand() < 0.5 ? "item" : "Part"), 97 + int(rand() * 26), int(rand() * 100000),
              substr("abcdefghijklmnopqrstuvwxyz", 1 + int(rand() * 20), 1 + int(rand() * 6)) } }' > lines.txt
# 1 GiB of bytes after a header line, and two copies, read once so that they are in the
# page cache.
{ echo "# header"; head -c $((1024 * 1024 * 1024)) /dev/urandom; } > big1.bin
cp big1.bin big2.bin
cp big1.bin big3.bin
cat big1.bin big2.bin big3.bin > /dev/null

compare() {  # NAME, COMMAND_A, COMMAND_B (each run by sh -c)
  echo "== $1"
  if command -v farm-bench > /dev/null; then
    farm-bench -n "$runs" --vs "sh -c '$3'" -- sh -c "$2" | grep -E '^(#|A wall|B wall|A/B wall)' || true
  elif command -v hyperfine > /dev/null; then
    hyperfine --warmup 1 --runs "$runs" --style basic "$2" "$3"
  else
    for command in "$2" "$3"; do
      echo "-- $command"
      for _ in $(seq "$runs"); do ( TIMEFORMAT='%R s'; time sh -c "$command" ); done
    done
  fi
}

compare "sort, byte order" "exec $tool sort lines.txt > /dev/null" "LC_ALL=C exec sort lines.txt > /dev/null"
compare "sort, byte order, 3 cores" "exec taskset -c 0-2 $tool sort lines.txt > /dev/null" \
  "LC_ALL=C exec taskset -c 0-2 sort lines.txt > /dev/null"
compare "sort, natural order" "exec $tool sort --natural lines.txt > /dev/null" "exec sort -V lines.txt > /dev/null"
compare "checksum of 1 GiB against reading it" "exec $tool checksum big1.bin > /dev/null" "exec cat big1.bin > /dev/null"
compare "checksum of 3 x 1 GiB" "exec $tool checksum big1.bin big2.bin big3.bin > /dev/null" \
  "ls big1.bin big2.bin big3.bin | exec xargs -P3 -n1 cksum > /dev/null"
