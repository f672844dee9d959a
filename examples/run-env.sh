#!/usr/bin/env sh
# SPDX-License-Identifier: MIT
# The main job on the sample installation: builds the release preset (its output goes to
# build/release.log, shown when the build fails), then runs `lindqar env` on examples/site
# (two working directories, an installation root, a shared data file). Arguments go to
# `lindqar env` (--json, --prefix P, --create).
#
#   examples/run-env.sh            (from any folder)
set -e
cd "$(dirname "$0")/.."
mkdir -p build
cmake --workflow --preset release > build/release.log 2>&1 || { cat build/release.log; exit 1; }
WDIR='examples/site/work/alice;examples/site/work/project' \
ZAV_HOME=examples/site/install \
ZAV_VERSION=7.9.3KELV \
  exec build/release/tools/lindqar/lindqar env "$@"
