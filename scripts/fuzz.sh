#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang + libFuzzer + address/undefined sanitizers) in
# build-fuzz and runs each for SECONDS (default 10), one per core at a time, from its seed corpus
# in fuzz/corpus/<target>.
# Fails when a target crashes, leaks, breaks a property or hangs; the input that did it is left
# in build-fuzz/findings/<target>/. FUZZ_BUILD_DIR names another build folder.
# The targets are linked into a few executables (fuzz/fuzz_executables.cmake). FUZZ_SHARE=N
# builds and runs one executable's targets in N (every Nth, starting at the commit count modulo
# N): CI's rotation, so each target comes round every N commits and a failure reproduces on its
# commit.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
build=${FUZZ_BUILD_DIR:-build-fuzz}

scripts/install-deps.sh clang libclang-rt-14-dev
if [ ! -f "$build/build.ninja" ]; then
    CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Configure again when a target was added, so the listing of executables is current.
ninja -C "$build" build.ninja >/dev/null

share=${FUZZ_SHARE:-1}
turn=$(($(git rev-list --count HEAD 2>/dev/null || echo 0) % share))
executables=()
targets=()
index=0
while read -r executable members; do
    if [ $((index % share)) -eq "$turn" ]; then
        executables+=("$executable")
        read -r -a named <<<"$members"
        targets+=("${named[@]}")
    fi
    index=$((index + 1))
done <"$build/fuzz_executables.txt"
cmake --build "$build" -j "${FUZZ_JOBS:-3}" --target "${executables[@]}"
# One run per core at a time: each target is single-threaded.
run_target() {
    local target=$1
    local corpus="fuzz/corpus/$target"
    local findings="$build/findings/$target"
    # New inputs go to a scratch folder so the kept corpus stays small and reviewed.
    local scratch="$build/scratch/$target"
    mkdir -p "$findings" "$scratch"
    rm -f "$build/$target.failed"
    # libFuzzer grows inputs to 4 KB at most unless told; the depth target needs whole deep texts.
    # The pictures' decoder keeps to a few megapixels, so any allocation of 512 MB is a finding.
    local extra=()
    case $target in
        json_depth_fuzzer) extra=(-max_len=1048576) ;;
        preview_picture_fuzzer) extra=(-malloc_limit_mb=512) ;;
    esac
    "$build/$target" "${extra[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_funcs=0 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$scratch" "$corpus" \
        >"$build/$target.log" 2>&1 || touch "$build/$target.failed"
}
export -f run_target
export build seconds
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_target {}'

failed=()
for target in "${targets[@]}"; do
    echo "== $target (${seconds}s)"
    if [ -e "$build/$target.failed" ]; then
        tail -n 40 "$build/$target.log"
        failed+=("$target")
    else
        grep -E '^stat::number_of_executed_units' "$build/$target.log" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "the inputs that broke ${failed[*]} are in $build/findings/"
fi
echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
