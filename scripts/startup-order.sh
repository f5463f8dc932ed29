#!/usr/bin/env bash
# Writes src/client/app/startup_order.txt: the application's own functions that run from its start
# to the login screen, then those that signing in to the research dashboard adds, as callgrind
# names them (mangled), then their cold parts. The application's link places them first, in this
# order, so the code that start-up touches sits on few pages. Run it again when start-up changed much; a name that no
# longer exists is passed over. Takes about three minutes.
# Usage: scripts/startup-order.sh   (BUILD_DIR=build by default; needs valgrind, Xvfb, xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
TARGETS="workstation workstation-devserver" scripts/build.sh >/dev/null
profiles=$(mktemp -d)
export WORKSTATION_LAUNCHER="valgrind --tool=callgrind --demangle=no --compress-strings=no
    --dump-line=no --callgrind-out-file=$profiles/callgrind.%p"
# Under callgrind the application runs about fifty times slower.
export SETTLE_SECONDS=${SETTLE_SECONDS:-40}
# shellcheck source=scripts/drive-to-dashboard.sh
source scripts/drive-to-dashboard.sh

dump() { callgrind_control --dump="$1" "$APP" >/dev/null; }
drive_to_dashboard dump

# The parts g++ split off as cold have names of their own that callgrind does not give.
nm --defined-only "$BUILD_DIR/src/client/workstation" | awk '$3 ~ /\.cold$/ {print $3}' \
    >"$profiles/cold"
python3 - "$profiles" >src/client/app/startup_order.txt <<'PY'
import glob, sys

def functions(profile):
    # Functions with a cost of their own, in the order the profile lists them.
    names, binary = [], None
    for line in open(profile, errors="replace"):
        if line.startswith("ob="):
            binary = line[3:].strip()
        elif line.startswith("fn=") and binary and binary.endswith("/workstation"):
            names.append(line[3:].strip())
    return names

dumps = sorted(glob.glob(sys.argv[1] + "/callgrind.*.[0-9]"))
order, seen = [], set()
for profile in dumps:
    for name in functions(profile):
        if name not in seen and not name.startswith("0x"):
            seen.add(name)
            order.append(name)
# Their cold parts after them, together in the cold code's section.
cold = set(open(sys.argv[1] + "/cold").read().split())
order += [name + ".cold" for name in order if name + ".cold" in cold]
print("\n".join(order))
PY
rm -rf "$profiles"
wc -l src/client/app/startup_order.txt
