#!/usr/bin/env bash
# The suite's retry absorbs a late answer, never a crash: a project whose tests each fail once
# (a signal, an abort, a sanitizer report, a failed expectation) and then pass.
set -euo pipefail
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
once() {  # a test that does "$2" on its first run and passes on the next
    echo "add_test(NAME $1 COMMAND sh -c \"if [ -f $work/$1 ]; then echo fine; else touch $work/$1; $2; fi\")"
}
{
    echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(retries NONE)'
    echo 'enable_testing()'
    once segfault_once 'kill -SEGV \$\$'
    once abort_once 'kill -ABRT \$\$'
    once asan_once "echo '==1==ERROR: AddressSanitizer: heap-use-after-free'; exit 1"
    once ubsan_once "echo 'a.cpp:3:5: runtime error: load of null pointer'; exit 1"
    once late_once "echo 'Expected equality of these values'; exit 1"
    echo 'add_test(NAME fine COMMAND true)'
} >"$work/CMakeLists.txt"
cmake -S "$work" -B "$work/build" -G Ninja >/dev/null

status=0
(cd "$work/build" && "$runner" --repeat until-pass:2 -j 2) >"$work/out.log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
    echo "FAIL: the crashes were absorbed by the retry"
    exit 1
fi
named=$(sed -n 's/^  \([a-z_]*\)$/\1/p' "$work/out.log" | sort | tr '\n' ' ')
expected='abort_once asan_once segfault_once ubsan_once '
if [ "$named" != "$expected" ]; then
    echo "FAIL: named [$named], expected [$expected]"
    exit 1
fi

# Only a late answer: the retry passes the run.
rm -f "$work"/*_once
sed -i '/segfault_once\|abort_once\|asan_once\|ubsan_once/d' "$work/CMakeLists.txt"
cmake -S "$work" -B "$work/build" >/dev/null
if ! (cd "$work/build" && "$runner" --repeat until-pass:2 -j 2) >"$work/out.log" 2>&1; then
    echo "FAIL: a test that failed once without crashing failed the run"
    exit 1
fi
echo "ok"
