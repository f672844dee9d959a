#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The CRC-32 kernels of the Linux build and of both Windows builds (under Wine) against
# ISA-L, in one run: bench/crc_kernel_timing of each build, one after the other on the same
# processor core, and each build's chosen kernel as a ratio of times to ISA-L's of the
# Linux build (goal: <= 1.1 at 4 KiB and 1 MiB).
#
#   bench/crc_kernels_vs_isal.sh [CORE]
# The builds: build/release, build/windows and build/windows32, configured with
# -DLINDQAR_BUILD_BENCH=ON (the timing program is optimised in every build type).
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-2}
export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$PWD/build/wineprefix}
run() { taskset -c "$core" "$@"; }
# ISA-L's figure for a Windows build: the mean of the Linux runs just before and just after
# it, so that a change of the machine's load during the run counts on both sides.
linux_runs=("$(run build/release/bench/crc_kernel_timing)")
echo "== Linux"
echo "${linux_runs[0]}"
isal() { awk -v n="$2" '$1 == "kernel" && $2 == "isa-l" && $3 == n { print $4 }' <<< "$1"; }
for build in windows:/usr/lib/wine/wine64 windows32:/usr/lib/wine/wine; do
  name=${build%%:*} wine=${build#*:}
  exe=build/$name/bench/crc_kernel_timing.exe
  [ -x "$exe" ] || { echo "== $name: $exe not built"; continue; }
  out=$(run "$wine" "$exe" | tr -d '\r')
  after=$(run build/release/bench/crc_kernel_timing)
  before=${linux_runs[-1]}
  linux_runs+=("$after")
  echo "== $name (Wine)"
  echo "$out"
  chosen=$(awk '$1 == "chosen" { print $2 }' <<< "$out")
  for kernel in "$chosen" pclmulqdq; do
    for size in 4096 1048576; do
      ours=$(awk -v k="$kernel" -v n="$size" '$1 == "kernel" && $2 == k && $3 == n { print $4 }' <<< "$out")
      [ -n "$ours" ] || continue
      awk -v o="$ours" -v p="$(isal "$before" "$size")" -v q="$(isal "$after" "$size")" -v n="$size" -v k="$kernel" \
        -v b="$name" 'BEGIN { printf "ratio  %s %s %s: %.2fx the time of ISA-L (Linux, %.2f GB/s)\n", b, k, n, (p + q) / 2 / o, (p + q) / 2 }'
    done
  done
done
echo "== Linux, last run"
echo "${linux_runs[-1]}"
