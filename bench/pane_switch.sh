#!/usr/bin/env bash
# The main window with the chat list beside the conversation under Xvfb (xcb, the GL renderer
# unless QT_QUICK_BACKEND says otherwise): from opening a chat to its newest messages on screen,
# for 50 chats one after another and for a chat of 10,000 messages, and the memory the 50 leave.
#   bench/pane_switch.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build --target bench-pane_switch >/dev/null
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/bench-pane_switch 2>/dev/null
