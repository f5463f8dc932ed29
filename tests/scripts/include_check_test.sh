#!/usr/bin/env bash
# The include check stops the build on an include its target's links do not allow: a project of
# three packages (low in two layers; high links low privately; top links high) and a table of
# injected includes, each allowed or refused with the file and the include named.
set -euo pipefail
cmake_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/low/base" "$work/src/low/top" "$work/src/high" "$work/src/top"
cat >"$work/CMakeLists.txt" <<END
cmake_minimum_required(VERSION 3.25)
project(floors CXX)
include($cmake_dir/layer_targets.cmake)
add_subdirectory(src/low)
add_subdirectory(src/high)
add_subdirectory(src/top)
workstation_check_includes(\${CMAKE_SOURCE_DIR}/src/low \${CMAKE_SOURCE_DIR}/src/high
                           \${CMAKE_SOURCE_DIR}/src/top)
END
cat >"$work/src/low/CMakeLists.txt" <<'END'
workstation_layer(low_base FOLDERS base FORBIDDEN top)
workstation_layer(low_top FOLDERS top)
target_link_libraries(low_top PUBLIC low_base)
add_library(low INTERFACE)
target_link_libraries(low INTERFACE low_top)
END
# A source the build writes is not the package's own: it is not checked.
cat >"$work/src/high/CMakeLists.txt" <<'END'
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated.cpp CONTENT "#include \"top/c.h\"\n")
add_library(high STATIC b.cpp b.h ${CMAKE_CURRENT_BINARY_DIR}/generated.cpp)
target_link_libraries(high PRIVATE low)
END
echo 'add_library(top STATIC c.cpp)
target_link_libraries(top PRIVATE high)' >"$work/src/top/CMakeLists.txt"

baseline() {
    printf '#pragma once\n' >"$work/src/low/base/a.h"
    printf '#include "low/base/a.h"\n#include <vector>\n' >"$work/src/low/base/a.cpp"
    printf '#pragma once\n#include "low/base/a.h"\n' >"$work/src/low/top/t.h"
    printf '#include "low/top/t.h"\n' >"$work/src/low/top/t.cpp"
    printf '#pragma once\n' >"$work/src/high/b.h"
    printf '#include "high/b.h"\n#include "low/top/t.h"\n' >"$work/src/high/b.cpp"
    printf '#include "high/b.h"\n' >"$work/src/top/c.cpp"
}
checks=(low_base_includes low_top_includes high_includes top_includes)
baseline
mkdir -p "$work/src/build"
cmake -S "$work" -B "$work/src/build" -G Ninja >/dev/null
if ! cmake --build "$work/src/build" --target "${checks[@]}" >"$work/out.log" 2>&1; then
    cat "$work/out.log"
    echo "FAIL: the includes every link allows were refused"
    exit 1
fi
if ! cmake --build "$work/src/build" --target "${checks[@]}" | grep -q 'no work to do'; then
    echo "FAIL: the check ran again with nothing changed"
    exit 1
fi

# file | injected include | what the check says, or nothing when it allows the include
cases='src/top/c.cpp|#include "low/base/a.h"|
src/high/b.cpp|#include <vector>|
src/low/base/a.cpp|#include "high/b.h"|package high is not linked by low_base
src/low/base/a.h|#include <top/c.h>|package top is not linked by low_base
src/high/b.cpp|#include "top/c.h"|package top is not linked by high
src/low/base/a.cpp|#include "../top/t.h"|a path with ../
src/high/b.cpp|#include "low/../high/b.h"|a path with ../
src/low/base/a.cpp|#include "low/top/t.h"|low/top is a higher layer'
failures=0
while IFS='|' read -r file include says; do
    baseline
    echo "$include" >>"$work/$file"
    # A file written in the same clock tick as the last stamp looks no newer than it.
    find "$work/src/build" -name '*_includes.stamp' -delete
    status=0
    cmake --build "$work/src/build" --target "${checks[@]}" >"$work/out.log" 2>&1 || status=$?
    if [ -z "$says" ]; then
        if [ "$status" -ne 0 ]; then
            echo "FAIL: $file: $include was refused"
            failures=$((failures + 1))
        fi
    elif [ "$status" -eq 0 ] || ! grep -qF "$work/$file: $include" "$work/out.log" ||
        ! grep -qF "$says" "$work/out.log"; then
        echo "FAIL: $file: $include was not refused with \"$says\""
        failures=$((failures + 1))
    fi
done <<<"$cases"
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "ok"
