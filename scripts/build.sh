#!/usr/bin/env bash
# Installs what is missing and builds everything (application, stand-in backend, tests, benchmarks)
# in BUILD_DIR (default build). Arguments are CMake options for the configure step, which runs
# when the folder is new or options are given: scripts/build.sh -DWORKSTATION_WERROR=ON.
# JOBS sets the build's parallelism (default: Ninja's); TARGETS, a space-separated list, builds
# only those targets and what they need.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ $# -gt 0 ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
# shellcheck disable=SC2086 # TARGETS is a list of words
cmake --build "$BUILD_DIR" ${JOBS:+-j "$JOBS"} ${TARGETS:+--target $TARGETS}
