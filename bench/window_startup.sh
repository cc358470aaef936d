#!/usr/bin/env bash
# Times the main window from process start to its first drawn frame, under Xvfb with the xcb
# platform, against a freshly seeded demo service: the login form (no credentials) and the tabs
# (signed in for the run with --user). Prints the median wall time and the client's own peak memory
# (not the X server's) of RUNS runs.
# A third figure keeps the signed-in window for 8 s, so its memory includes the filled chat list.
#   bench/window_startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
scripts/build >/dev/null

state=$(mktemp -d)
source scripts/demo-service
trap 'kill ${service_pid:-} 2>/dev/null || true; rm -rf "$state"' EXIT
start_demo_service "$state/demo" >/dev/null
read -r _ _ user password < <(head -n 1 "$state/demo/demo-logins")
mkdir -m 700 "$state/runtime"

measure() { # label, extra client arguments...
    local label=$1
    shift
    local times=() memories=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        XDG_RUNTIME_DIR=$state/runtime QT_QPA_PLATFORM=xcb TAVUNA_EXIT_AFTER_FIRST_FRAME=$exit_at_first_frame \
            TAVUNA_PASSWORD=$password xvfb-run -a -s "-screen 0 1280x1024x24" \
            /usr/bin/time -f %M -o "$state/rss" $keep build/bin/tavuna "${client_args[@]}" "$@" \
            >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
        memories+=($(($(tail -n 1 "$state/rss") / 1024)))
    done
    printf '%-28s median %5d ms (incl. Xvfb start)  peak RSS %4d MiB\n' "$label" \
        "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" \
        "$(printf '%s\n' "${memories[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
}

exit_at_first_frame=1 keep=
measure "login form, first frame" --state-dir "$state/client-login"
measure "tabs, first frame" --state-dir "$state/client-tabs" --user "$user"
# Signed in, the full fetch done and the chat list shown: the client is stopped after 8 s (the
# time column is then that wait).
exit_at_first_frame=0 keep="timeout -s TERM 8"
measure "chat list shown, 8 s" --state-dir "$state/client-list" --user "$user"
