#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked gnome-keyring, so the secure
# credential store is available to tests.
set -euo pipefail
if [ -z "${WORKSTATION_KEYRING_SESSION:-}" ]; then
    export WORKSTATION_KEYRING_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
export XDG_DATA_HOME=${XDG_DATA_HOME:-$(mktemp -d)}
printf 'workstation-test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
exec "$@"
