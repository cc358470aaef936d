#!/usr/bin/env bash
# First launch of the client beside a peer Qt chat client (quaternion, when installed), measured
# side by side in one run by a shared measuring script that times exec -> window mapped -> first
# drawn pixels and reads the memory 5 s after the window maps. Prints both programs' figures and the
# ratios of first paint and memory; a fresh profile shows the client's login screen.
#   bench/startup.sh MEASURE_SCRIPT [RUNS] [extra options of the measuring script...]
set -euo pipefail
cd "$(dirname "$0")/.."
measure=$(realpath "${1:?the path of the measuring script (peer_measure.sh)}")
runs=${2:-5}
shift $(( $# < 2 ? $# : 2 ))
scripts/build >/dev/null

client="tavuna::$(pwd)/build/bin/tavuna --service 127.0.0.1:9 --api-key startup-measure"
programs=("$client")
if command -v quaternion >/dev/null; then
    programs+=("quaternion::$(command -v quaternion)")
fi
out=$(mktemp -d)
"$measure" -n "$runs" -o "$out" "$@" "${programs[@]}" >/dev/null

# The median of a figure from a summary line: "LABEL ... NAME MEDIAN [MIN-MAX] ...".
median() { awk -v label="$1" -v name="$2" '$1 == label { for (i = 1; i < NF; i++) if ($i == name) print $(i + 1) }' "$out/summary.txt"; }

grep -v '^#' "$out/summary.txt"
if [ ${#programs[@]} -gt 1 ]; then
    awk -v p="$(median tavuna paint_ms)" -v qp="$(median quaternion paint_ms)" \
        -v r="$(median tavuna rss_mib)" -v qr="$(median quaternion rss_mib)" \
        'BEGIN { printf "tavuna / quaternion: first paint %.2fx, RSS %.2fx\n", p / qp, r / qr }'
else
    echo "quaternion is not installed: no ratios"
fi
echo "runs and logs in $out"
