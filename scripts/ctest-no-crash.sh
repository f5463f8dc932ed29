#!/usr/bin/env bash
# Runs ctest with the given arguments in the current build folder, then fails the run when any
# attempt of any test crashed, even one that passed when it ran again: a retry may absorb a late
# answer, never a crash. A crash is an attempt that ended in a signal (ctest's "***Exception:")
# or failed with a sanitizer's report in its output. The crashed tests are named.
set -uo pipefail
console=$(mktemp)
trap 'rm -f "$console"' EXIT
# Middle truncation keeps both ends of a long output, where a sanitizer report ends.
ctest --test-output-truncation middle "$@" 2>&1 | tee "$console"
status=${PIPESTATUS[0]}

# "12/40 Test #12: Name ....***Exception: SegFault  0.1 sec"
signalled=$(sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Exception:.*$/\1/p' "$console")
# Every attempt's output is in LastTest.log, between "N/M Testing: Name" and its verdict.
reported=$(awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3; found = 0; next }
    /ERROR: AddressSanitizer|ERROR: LeakSanitizer|SUMMARY: UndefinedBehaviorSanitizer|: runtime error: / { found = 1 }
    /^Test Failed\.$/ { if (found && name != "") print name; found = 0 }
' Testing/Temporary/LastTest.log 2>/dev/null)

crashed=$(printf '%s\n%s\n' "$signalled" "$reported" | sed '/^$/d' | sort -u)
if [ -n "$crashed" ]; then
    echo >&2
    echo "These tests crashed on an attempt (a signal or a sanitizer report); a retry does not" \
        "absorb a crash:" >&2
    printf '  %s\n' $crashed >&2
    exit 1
fi
exit "$status"
