#!/usr/bin/env bash
# Resident memory of the application at rest, beside the binary's size: the login screen, then the
# research dashboard (scripts/drive-to-dashboard.sh), each read from /proc/PID/status (VmRSS, with
# its anonymous and file-backed parts) after 5 s idle.
# Usage: bench/rss_at_rest.sh   (BUILD_DIR=build by default; needs Xvfb and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
binary="$BUILD_DIR/src/client/workstation"
# shellcheck source=scripts/drive-to-dashboard.sh
source scripts/drive-to-dashboard.sh

declare -A resident
record() {
    resident[$1]=$(awk '/^(VmRSS|RssAnon|RssFile)/ {mb[$1] = $2 / 1024}
         END {printf "%.1f (anonymous %.1f, file-backed %.1f)", mb["VmRSS:"], mb["RssAnon:"],
              mb["RssFile:"]}' "/proc/$APP/status")
}
drive_to_dashboard record

size=$(stat -c %s "$binary")
printf 'binary %.1f MB\nlogin screen %s MB resident\nresearch dashboard %s MB resident\n' \
    "$(echo "$size / 1048576" | bc -l)" "${resident[login]}" "${resident[dashboard]}"
