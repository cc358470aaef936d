#!/usr/bin/env bash
# The conversation screen on a chat of 10,000 messages under Xvfb (xcb, the GL renderer unless
# QT_QUICK_BACKEND says otherwise): first frame, frame times while scrolling from the newest to the
# oldest message, and memory before and after.
#   bench/conversation_frames.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build --target bench-conversation_frames >/dev/null
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench-conversation_frames 2>/dev/null
