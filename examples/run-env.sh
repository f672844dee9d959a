#!/usr/bin/env sh
# SPDX-License-Identifier: MIT
# The main job on the sample installation: configures the release preset and builds the
# library and the lindqar tool (the compiler's output goes to build/release.log, shown when
# a step fails), then runs `lindqar env` on examples/site (two working directories, an
# installation root, a shared data file). Arguments go to `lindqar env` (--json, --prefix
# P, --create). What the script is doing is said on stderr, so that stdout is the tool's.
#
#   examples/run-env.sh            (from any folder)
set -e
cd "$(dirname "$0")/.."
mkdir -p build
log=build/release.log
say() { printf 'run-env: %s\n' "$*" >&2; }
fail() {
  cat "$log" >&2
  say "$1 failed; the output above is in $log"
  exit 1
}
say "configuring the release preset in build/release (output in $log)"
cmake --preset release > "$log" 2>&1 || fail "configuring"
say "building the library and the lindqar tool (a minute or so the first time)"
cmake --build --preset release --target lindqar >> "$log" 2>&1 || fail "building"
say "running lindqar env on examples/site"
WDIR='examples/site/work/alice;examples/site/work/project' \
ZAV_HOME=examples/site/install \
ZAV_VERSION=7.9.3KELV \
  exec build/release/tools/lindqar/lindqar env "$@"
