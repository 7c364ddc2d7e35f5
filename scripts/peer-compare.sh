#!/usr/bin/env bash
# Runs the preview host and conky side by side, both refreshing every 1000 ms
# with CPU, memory and network rates, and prints each one's CPU time per
# refresh, read from /proc/<pid>/stat after a warm-up, and their ratio.
#   $1 / NIMBET_PEER_SECONDS   seconds measured (default 60)
#   NIMBET_PEER_WARMUP         seconds of warm-up not counted (default 5)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_BUILD_DIR:-$root/build}
seconds=${1:-${NIMBET_PEER_SECONDS:-60}}
warmup=${NIMBET_PEER_WARMUP:-5}

NIMBET_EXTRA_PACKAGES="conky-cli ${NIMBET_EXTRA_PACKAGES:-}" "$root/scripts/setup.sh" >/dev/null
preview=$build_dir/preview/nimbet-preview
work=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

iface=$(ip route show default 2>/dev/null | awk '{print $5; exit}')
iface=${iface:-$(ls /sys/class/net | grep -v '^lo$' | head -n 1)}
cat >"$work/conky.conf" <<CONF
conky.config = { out_to_console = true, background = false, update_interval = 1.0 }
conky.text = [[\${cpu}% \${mem}/\${memmax} \${upspeed $iface} \${downspeed $iface}]]
CONF

# The preview host keeps its settings in a throw-away store and shows the
# default text mode (CPU, memory and network rates) at the default 1000 ms.
QT_QPA_PLATFORM=offscreen GSETTINGS_BACKEND=memory "$preview" --store "$work/store.ini" \
    >"$work/preview.log" 2>&1 &
pids=($!)
conky -c "$work/conky.conf" >"$work/conky.log" 2>&1 &
pids+=($!)

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

sleep "$warmup"
start=()
for pid in "${pids[@]}"; do start+=("$(cpu_ticks "$pid")"); done
sleep "$seconds"
end=()
for pid in "${pids[@]}"; do end+=("$(cpu_ticks "$pid")"); done

awk -v s1="${start[0]}" -v e1="${end[0]}" -v s2="${start[1]}" -v e2="${end[1]}" \
    -v hz="$ticks" -v n="$seconds" 'BEGIN {
    a = (e1 - s1) * 1000 / hz / n; b = (e2 - s2) * 1000 / hz / n;
    printf "%-16s %22s\n", "monitor", "CPU ms per refresh";
    printf "%-16s %22.3f\n", "nimbet-preview", a;
    printf "%-16s %22.3f\n", "conky", b;
    if (b > 0) printf "ratio nimbet/conky: %.2f\n", a / b;
    else print "ratio: conky used no measurable CPU time (clock tick " 1000 / hz " ms); measure longer";
}'
