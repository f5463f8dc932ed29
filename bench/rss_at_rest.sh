#!/usr/bin/env bash
# Resident memory of the application at rest, beside the binary's size: the login screen, then the
# research dashboard, reached by keyboard (xdotool: the demo account signs in and Enter takes the
# edition picker's first choice, the research edition), each read from /proc/PID/status (VmRSS,
# with its anonymous and file-backed parts) after 5 s idle. The application runs under Xvfb at
# 1280 x 800 against the stand-in on 127.0.0.1, as scripts/run.sh starts it.
# Usage: bench/rss_at_rest.sh   (BUILD_DIR=build by default; needs Xvfb and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
binary="$BUILD_DIR/src/client/workstation"
settle=${SETTLE_SECONDS:-5}

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
runner=""
app=""
# The application first: scripts/run.sh then ends and stops the stand-in itself.
cleanup() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$runner" 2>/dev/null || true
    elif [ -n "$runner" ]; then
        kill "$runner" 2>/dev/null || true
    fi
    kill "$xvfb" 2>/dev/null || true
    [ -n "${home:-}" ] && rm -rf "$home"
}
trap cleanup EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb
# A home of its own: no running instance's lock, no earlier session's files.
home=$(mktemp -d)
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# scripts/run.sh starts the stand-in and the application as its last command.
scripts/run.sh >/tmp/rss_at_rest.$$.log 2>&1 &
runner=$!
for _ in $(seq 600); do
    app=$(pgrep -P "$runner" -x workstation || true)
    [ -n "$app" ] && break
    sleep 0.1
done
[ -n "$app" ] || { echo "the application did not start" >&2; exit 1; }

rss() {
    awk '/^(VmRSS|RssAnon|RssFile)/ {mb[$1] = $2 / 1024}
         END {printf "%.1f (anonymous %.1f, file-backed %.1f)", mb["VmRSS:"], mb["RssAnon:"],
              mb["RssFile:"]}' "/proc/$app/status"
}

sleep "$settle"
login=$(rss)

# The consent notice takes Enter; the form then has its first field focused.
window=$(xdotool search --sync --onlyvisible --pid "$app" | head -1)
xdotool windowfocus --sync "$window" key Return
sleep 1
xdotool type --delay 20 13800000000
xdotool key Tab
xdotool type --delay 20 demo123456
xdotool key Return
sleep "$settle"
# The edition picker has the research edition focused.
xdotool key Return
sleep "$settle"
dashboard=$(rss)

size=$(stat -c %s "$binary")
printf 'binary %.1f MB\nlogin screen %s MB resident\nresearch dashboard %s MB resident\n' \
    "$(echo "$size / 1048576" | bc -l)" "$login" "$dashboard"
