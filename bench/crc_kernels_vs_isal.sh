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
linux=$(run build/release/bench/crc_kernel_timing)
echo "== Linux"
echo "$linux"
isal() { awk -v n="$1" '$1 == "kernel" && $2 == "isa-l" && $3 == n { print $4 }' <<< "$linux"; }
for build in windows:/usr/lib/wine/wine64 windows32:/usr/lib/wine/wine; do
  name=${build%%:*} wine=${build#*:}
  exe=build/$name/bench/crc_kernel_timing.exe
  [ -x "$exe" ] || { echo "== $name: $exe not built"; continue; }
  out=$(run "$wine" "$exe" | tr -d '\r')
  echo "== $name (Wine)"
  echo "$out"
  chosen=$(awk '$1 == "chosen" { print $2 }' <<< "$out")
  for size in 4096 1048576; do
    ours=$(awk -v k="$chosen" -v n="$size" '$1 == "kernel" && $2 == k && $3 == n { print $4 }' <<< "$out")
    peer=$(isal "$size")
    [ -n "$peer" ] && awk -v o="$ours" -v p="$peer" -v n="$size" -v k="$chosen" -v b="$name" \
      'BEGIN { printf "ratio  %s %s %s: %.2fx the time of ISA-L (Linux)\n", b, k, n, p / o }'
  done
done
