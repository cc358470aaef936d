#!/usr/bin/env bash
# Times the main window from process start to its first drawn frame, under Xvfb with the xcb
# platform, against a freshly seeded demo service: the login form (no credentials) and the tabs
# (signed in for the run with --user). Prints the median wall time and peak memory of RUNS runs.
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
        XDG_RUNTIME_DIR=$state/runtime QT_QPA_PLATFORM=xcb TAVUNA_EXIT_AFTER_FIRST_FRAME=1 \
            TAVUNA_PASSWORD=$password /usr/bin/time -f %M -o "$state/rss" \
            xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/tavuna "${client_args[@]}" "$@" \
            >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
        memories+=($(($(tail -n 1 "$state/rss") / 1024)))
    done
    printf '%-28s median %5d ms (incl. Xvfb start)  peak RSS %4d MB\n' "$label" \
        "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" \
        "$(printf '%s\n' "${memories[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
}

measure "login form, first frame" --state-dir "$state/client-login"
measure "tabs, first frame" --state-dir "$state/client-tabs" --user "$user"
