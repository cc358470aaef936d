#!/usr/bin/env bash
# The quick switcher over 2,000 chats under Xvfb (xcb, the GL renderer unless QT_QUICK_BACKEND says
# otherwise): Ctrl+K to the drawn list, and each typed letter to the drawn refiltered list.
#   bench/quick_switcher_frames.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build --target bench-quick_switcher_frames >/dev/null
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench-quick_switcher_frames 2>/dev/null
