#!/usr/bin/env bash
# Soak: the desktop client, signed in and polling a freshly seeded demo service, while another demo
# user posts a message into one of its chats every second. The client's resident memory is sampled
# every SAMPLE seconds for MINUTES minutes; the growth after the first ten minutes must stay below
# 5 MiB (a leak per message or per poll would show as a steady climb).
#   bench/soak.sh [MINUTES] [SAMPLE_SECONDS]      (default: 60 minutes, one sample a minute)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
sample=${2:-60}
scripts/build >/dev/null

state=$(mktemp -d)
source scripts/demo-service
client_pid=""
trap 'kill ${client_pid:-} ${service_pid:-} 2>/dev/null || true; rm -rf "$state"' EXIT
start_demo_service "$state/demo" >/dev/null
mapfile -t logins < <(sed -n 's/^demo login: //p' "$state/demo/demo-logins")
read -r reader reader_password <<<"${logins[0]}"
read -r writer writer_password <<<"${logins[1]}"
mkdir -m 700 "$state/runtime"

# Hermetic: no desktop bus, no keyring; the password for this run only.
XDG_RUNTIME_DIR=$state/runtime QT_QPA_PLATFORM=offscreen TAVUNA_PASSWORD=$reader_password \
    DBUS_SESSION_BUS_ADDRESS=unix:path=$state/no-bus \
    build/bin/tavuna "${client_args[@]}" --user "$reader" >"$state/client.log" 2>&1 &
client_pid=$!

# The command line takes the same options, except the state directory: it keeps no state.
cli_args=()
skip=0
for arg in "${client_args[@]}"; do
    if [ "$skip" = 1 ]; then skip=0; continue; fi
    [ "$arg" = --state-dir ] && { skip=1; continue; }
    cli_args+=("$arg")
done
cli() { # user password args...
    local user=$1 password=$2
    shift 2
    TAVUNA_PASSWORD=$password DBUS_SESSION_BUS_ADDRESS=unix:path=$state/no-bus \
        build/bin/tavuna-cli "${cli_args[@]}" --user "$user" "$@"
}
# A chat of the reader that the writer may post to.
chat=""
for id in $(cli "$reader" "$reader_password" chats | sed -n 's/.*"id":\([0-9]*\).*/\1/p'); do
    if cli "$writer" "$writer_password" send "$id" "soak starts" >/dev/null 2>&1; then
        chat=$id
        break
    fi
done
[ -n "$chat" ] || { echo "soak: no chat shared by $reader and $writer" >&2; exit 1; }

(
    n=0
    while kill -0 "$client_pid" 2>/dev/null; do
        n=$((n + 1))
        cli "$writer" "$writer_password" send "$chat" "soak message $n" >/dev/null 2>&1 || true
        sleep 1
    done
) &
writer_pid=$!
trap 'kill ${writer_pid:-} ${client_pid:-} ${service_pid:-} 2>/dev/null || true; rm -rf "$state"' EXIT

rss_kib() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$client_pid/status"; }
samples=()
start=$(date +%s)
end=$((start + minutes * 60))
echo "minute  RSS (MiB)"
while [ "$(date +%s)" -lt "$end" ]; do
    sleep "$sample"
    kill -0 "$client_pid" 2>/dev/null || { echo "soak: the client ended" >&2; tail -n 20 "$state/client.log" >&2; exit 1; }
    kib=$(rss_kib)
    samples+=("$kib")
    awk -v t="$(($(date +%s) - start))" -v k="$kib" 'BEGIN { printf "%6.1f  %9.1f\n", t / 60, k / 1024 }'
done

polls=$(grep -c "/v3/listen/notifications" "$state/demo/service.log" || true)
# Growth from the sample at ten minutes (or the first one of a shorter run) to the last.
baseline_index=$(((600 + sample - 1) / sample - 1))
[ "$baseline_index" -lt "${#samples[@]}" ] || baseline_index=0
baseline=${samples[$baseline_index]}
last=${samples[-1]}
growth=$((last - baseline))
awk -v b="$baseline" -v l="$last" -v g="$growth" -v p="$polls" 'BEGIN {
    printf "baseline %.1f MiB, last %.1f MiB, growth %.2f MiB; %d polls answered\n", b / 1024, l / 1024, g / 1024, p }'
[ "$growth" -lt $((5 * 1024)) ] || { echo "soak: memory grew by more than 5 MiB" >&2; exit 1; }
