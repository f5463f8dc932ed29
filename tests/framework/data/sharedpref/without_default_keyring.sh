#!/bin/sh
# Runs one test of $1 (filter $2) in a private session bus with a fresh keyring daemon that was
# never unlocked, so its Secret Service has no default collection. Without dbus-run-session or
# gnome-keyring-daemon the test runs as it is and skips itself.
set -u
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
    exec "$1" --gtest_filter="$2"
fi
if [ -z "${WORKSTATION_KEYRING_WITHOUT_DEFAULT:-}" ]; then
    export WORKSTATION_KEYRING_WITHOUT_DEFAULT=1
    exec dbus-run-session -- sh "$0" "$@"
fi
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
"$1" --gtest_filter="$2"
status=$?
rm -rf "$XDG_DATA_HOME"
exit $status
