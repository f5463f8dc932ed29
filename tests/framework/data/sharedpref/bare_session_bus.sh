#!/bin/sh
# Runs one test of $1 (filter $2) in a private session bus that knows no services, so no keyring
# is registered or can be started on it. Without dbus-run-session the test runs as it is and
# skips itself.
set -u
if ! command -v dbus-run-session >/dev/null; then
    exec "$1" --gtest_filter="$2"
fi
config=$(mktemp)
cat >"$config" <<'CONFIG'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
WORKSTATION_BARE_SESSION_BUS=1 dbus-run-session --config-file="$config" -- "$1" --gtest_filter="$2"
status=$?
rm -f "$config"
exit $status
