# Sourced, not run: takes the application from its start to the research dashboard by keyboard,
# under Xvfb at 1280 x 800 against the stand-in on 127.0.0.1 (scripts/run.sh), in a home of its
# own (no running instance's lock, no earlier session's files).
#   drive_to_dashboard HOOK   calls "HOOK login" at the login screen and "HOOK dashboard" at the
#                             dashboard, each after SETTLE_SECONDS (default 5) idle; the demo
#                             account signs in and Enter takes the edition picker's first
#                             choice, the research edition. APP holds the application's pid.
# WORKSTATION_LAUNCHER (a command the application runs under, such as valgrind) passes through to
# scripts/run.sh. Needs Xvfb and xdotool; everything it started stops when the shell exits.

drive_settle=${SETTLE_SECONDS:-5}
drive_display=:$((90 + RANDOM % 100))
drive_home=$(mktemp -d)
drive_xvfb=""
drive_runner=""
APP=""

# The application first: scripts/run.sh then ends and stops the stand-in itself.
drive_cleanup() {
    if [ -n "$APP" ]; then
        kill "$APP" 2>/dev/null || true
        wait "$drive_runner" 2>/dev/null || true
    elif [ -n "$drive_runner" ]; then
        kill "$drive_runner" 2>/dev/null || true
    fi
    [ -n "$drive_xvfb" ] && kill "$drive_xvfb" 2>/dev/null || true
    rm -rf "$drive_home"
}
trap drive_cleanup EXIT

drive_to_dashboard() {
    local hook=$1
    Xvfb "$drive_display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    drive_xvfb=$!
    sleep 1
    export DISPLAY=$drive_display QT_QPA_PLATFORM=xcb
    export HOME=$drive_home XDG_DATA_HOME=$drive_home/.local/share \
        XDG_CONFIG_HOME=$drive_home/.config XDG_CACHE_HOME=$drive_home/.cache \
        XDG_RUNTIME_DIR=$drive_home/run
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

    scripts/run.sh >"$drive_home/run.log" 2>&1 &
    drive_runner=$!
    # The application is the runner's child whose command line names it (under a launcher too).
    for _ in $(seq 600); do
        APP=$(pgrep -P "$drive_runner" -f src/client/workstation || true)
        [ -n "$APP" ] && break
        sleep 0.1
    done
    [ -n "$APP" ] || { echo "the application did not start" >&2; cat "$drive_home/run.log" >&2; exit 1; }
    local window
    window=$(xdotool search --sync --onlyvisible --pid "$APP" | head -1)

    sleep "$drive_settle"
    "$hook" login

    # The consent notice takes Enter; the form then has its first field focused.
    xdotool windowfocus --sync "$window" key Return
    sleep 1
    xdotool type --delay 20 13800000000
    xdotool key Tab
    xdotool type --delay 20 demo123456
    xdotool key Return
    sleep "$drive_settle"
    # The edition picker has the research edition focused.
    xdotool key Return
    sleep "$drive_settle"
    "$hook" dashboard
}
