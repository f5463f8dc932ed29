#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh [CMake options]  the tree in BUILD_DIR (default build)
#   scripts/test.sh --asan           a separate AddressSanitizer + UndefinedBehaviorSanitizer tree
#                                    built with clang in BUILD_DIR (default build-asan); a finding
#                                    fails its test. tests/sanitizers/ holds the suppressions,
#                                    which name third-party libraries only.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ "${1:-}" = "--asan" ]; then
    shift
    scripts/install-deps.sh clang libclang-rt-14-dev
    export BUILD_DIR=${BUILD_DIR:-build-asan}
    set -- -DWORKSTATION_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ "$@"
    supp=$root/tests/sanitizers
    # intercept_tls_get_addr=0: the leak checker's walk of dynamically loaded libraries' thread
    # storage crashes its tracer (signal 11) once a thread-local of a plug-in has been freed.
    export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0
    export LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=suppressions=$supp/ubsan.supp:print_stacktrace=1:halt_on_error=1
fi
scripts/build.sh "$@"
BUILD_DIR=${BUILD_DIR:-build}
cd "$BUILD_DIR"
# Much of a test's time is spent waiting on the stand-in, a timer or the keyring daemon, so a
# machine of fewer than four cores runs three tests per core (measured on two cores with every
# test passing), and a larger one a test per core and one more. A failed test runs once more, so
# a late answer under load does not fail the run; ctest still lists the failed attempt, and a
# test that fails twice fails the run. A crash is never retried away: a test that crashed (a
# signal, a sanitizer report) on any attempt fails the run, and the run names it.
# Keyring tests need a session bus with an unlocked keyring; the wrapper provides both.
cores=$(nproc)
jobs=$((cores < 4 ? 3 * cores : cores + 1))
exec "$root/scripts/with-keyring.sh" "$root/scripts/ctest-no-crash.sh" --output-on-failure \
    -j "$jobs" --repeat until-pass:2
