#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory (maximum resident set) of `lindqar sort` against GNU sort on the same
# inputs, in each order: byte order (LC_ALL=C sort), -f (LC_ALL=C sort -f) and natural
# order (sort -V, the nearest GNU order), at 1M lines of item names and at 128 MiB of
# 8-byte lines. Not a test: run it by hand on a release build.
#   bench/tool_sort_memory.sh build/release/tools/lindqar/lindqar
# Needs GNU time (/usr/bin/time; Debian: time). The data go to a temporary directory
# that is removed at the end.
set -euo pipefail
tool=$(realpath "${1:?usage: $0 PATH/TO/lindqar}")
[ -x /usr/bin/time ] || { echo "$0: needs GNU time (/usr/bin/time)" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

awk 'BEGIN { srand(7); for (i = 0; i < 1000000; i++) {
       printf "%s%c%d_%s\n", (rand() < 0.5 ? "item" : "Part"), 97 + int(rand() * 26), int(rand() * 100000),
              substr("abcdefghijklmnopqrstuvwxyz", 1 + int(rand() * 20), 1 + int(rand() * 6)) } }' > "$dir/1M-lines.txt"
awk 'BEGIN { srand(5); for (i = 0; i < 16777216; i++) printf "%07d\n", int(rand() * 1e7) }' > "$dir/128MiB-short.txt"

peak() {  # COMMAND...: its peak resident set in KiB
  /usr/bin/time -f %M -o "$dir/peak" "$@" > /dev/null
  cat "$dir/peak"
}

printf '%-18s %-8s %12s %12s %7s\n' input order "lindqar KiB" "GNU KiB" ratio
for input in 1M-lines.txt 128MiB-short.txt; do
  for order in bytes -f natural; do
    case $order in
      bytes) ours=(sort) theirs=(sort) ;;
      -f) ours=(sort -f) theirs=(sort -f) ;;
      natural) ours=(sort --natural) theirs=(sort -V) ;;
    esac
    a=$(peak "$tool" "${ours[@]}" "$dir/$input")
    b=$(peak env LC_ALL=C "${theirs[@]}" "$dir/$input")
    printf '%-18s %-8s %12d %12d %7.2f\n' "$input" "$order" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
  done
done
