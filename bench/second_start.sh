#!/usr/bin/env bash
# Times a second start of the main window while one runs: it asks the running window to show
# itself and ends. Under Xvfb with the xcb platform, on a private session bus; prints the median
# wall time of RUNS second starts.
#   bench/second_start.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
scripts/build >/dev/null

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
mkdir -m 700 "$state/runtime"

# Inside the private bus and display: the first window, then the timed second starts.
# shellcheck disable=SC2016
XDG_RUNTIME_DIR=$state/runtime QT_QPA_PLATFORM=xcb TAVUNA_SERVICE=127.0.0.1:9 TAVUNA_API_KEY=key \
    HOME=$state XDG_CONFIG_HOME=$state/config \
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    runs=$1
    build/bin/tavuna >/dev/null 2>&1 &
    first=$!
    # The window owns the name once it is up.
    for _ in $(seq 200); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:app.tavuna.desktop 2>/dev/null | grep -q "boolean true" && break
        sleep 0.05
    done
    sleep 1
    times=()
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        build/bin/tavuna >/dev/null 2>&1 || echo "second start failed" >&2
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    kill "$first"
    printf "second start, window raised: median %d ms (%s)\n" \
        "$(printf "%s\n" "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" "${times[*]}"
' second-start "$runs"
