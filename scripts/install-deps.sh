#!/usr/bin/env bash
# Installs every Debian package the build, the tests and running the application need, then
# bundles the formula typesetter's script (scripts/build-mathjax.sh). Idempotent: prints nothing
# and touches nothing when all is present. Further package names given as arguments are
# installed the same way (scripts/fuzz.sh adds its compiler).
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache mold lld-16 pkgconf clang-format git python3
    qt6-base-dev qt6-websockets-dev qt6-httpserver-dev qt6-svg-dev libssl-dev
    qt6-image-formats-plugins
    qt6-multimedia-dev libqt6opengl6-dev qt6-pdf-dev qcoro-qt6-dev qt6-declarative-dev
    qt6-connectivity-dev qt6-translations-l10n
    libgraphviz-dev libpoppler-cpp-dev libzint-dev
    qt6-speech-dev qt6-speech-speechd-plugin speech-dispatcher-espeak-ng
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-tools libicu-dev
    gstreamer1.0-libav
    libwebrtc-audio-processing-dev espeak-ng libxlsxwriter-dev
    libsqlitecpp-dev libsqlite3-dev nlohmann-json3-dev libsimdjson-dev qtkeychain-qt6-dev libyaml-cpp-dev libarchive-dev
    libsane-dev libsane1
    libgtest-dev libgmock-dev googletest libbenchmark-dev libmd4c-dev
    fonts-noto-cjk fonts-noto-color-emoji fonts-jetbrains-mono fonts-droid-fallback gnome-keyring dbus-daemon dbus-x11 libsecret-tools
    xvfb xauth
    "$@"
)
# Node.js may come from elsewhere; Debian's is taken only when there is no npm at all.
command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$(dirname "$0")/build-mathjax.sh"
