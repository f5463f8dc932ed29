#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked gnome-keyring, so the secure
# credential store is available to tests. Without dbus-run-session or gnome-keyring-daemon the
# command runs as it is and the keyring tests skip themselves.
set -euo pipefail
if [ -z "${WORKSTATION_KEYRING_SESSION:-}" ]; then
    if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
        echo "with-keyring: dbus-run-session or gnome-keyring-daemon missing; keyring tests will skip" >&2
        exec "$@"
    fi
    export WORKSTATION_KEYRING_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
# The keyring files live in a folder of this run only.
keyring_home=$(mktemp -d)
# The daemon lives until the session bus ends, after this script, and may still be writing its
# files while they go: a failed removal is tried again and never changes the command's status.
remove_keyring_home() {
    for _ in 1 2 3 4 5; do
        rm -rf "$keyring_home" 2>/dev/null && return 0
        sleep 0.2
    done
    echo "with-keyring: left $keyring_home behind" >&2
}
trap remove_keyring_home EXIT
export XDG_DATA_HOME="$keyring_home"
if ! printf 'workstation-test' |
    gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>"$keyring_home/daemon.log"; then
    echo "with-keyring: gnome-keyring-daemon did not start; keyring tests will skip:" >&2
    cat "$keyring_home/daemon.log" >&2
fi
# Entries go to the daemon's in-memory session collection: the login collection rewrites its
# whole file at every change, and the suite's thousands of per-test entries made that daemon the
# slowest step of a small machine's run.
if command -v dbus-send >/dev/null; then
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
            grep -q "boolean true" && break
        sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
        org.freedesktop.Secret.Service.SetAlias string:default \
        objpath:/org/freedesktop/secrets/collection/session >/dev/null 2>&1 ||
        echo "with-keyring: entries stay in the login collection" >&2
fi
"$@"
