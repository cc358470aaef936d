#!/usr/bin/env bash
# Wheel scrolling in a conversation of 10,000 messages under Xvfb with the software renderer: the
# notches and the time to go 2,000 messages back at 100 notches a second, and the frame times, for
# the shared wheel handler and for the views' own wheel handling it replaced.
#   bench/wheel_scroll.sh [--synthesized]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build --target bench-wheel_scroll >/dev/null
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
for mode in "" --baseline; do
    XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software \
        xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench-wheel_scroll $mode "$@" 2>/dev/null || true
    echo
done
