#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR"
# Keyring tests need a session bus with an unlocked keyring; the wrapper provides both.
exec ../scripts/with-keyring.sh ctest --output-on-failure -j "$(nproc)"
