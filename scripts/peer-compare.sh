#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Nimbet's share of CPU against other monitors doing comparable work (CPU,
# memory and network, refreshed every second), all running at once, each
# drawing into an X server of its own (Xvfb) so that what a client makes its
# server do can be counted as part of that client's cost:
#   - the preview host with Nimbet in text mode, and in chart mode (3 charts);
#   - the preview host with a plug-in that does nothing: its baseline;
#   - the preview host with a blank item that ticks once a second (repainted,
#     itemUpdate sent, nothing new shown): what any plug-in's ticks cost the
#     host, printed beside the shares so that the host's part can be told
#     from the plug-in's;
#   - the kernel's part: a program that opens, reads and closes the three
#     counter files once a second as the plug-in's sampler does and nothing
#     else, and the same program only waking up once a second; the host's
#     reaction to a ticking item plus these reads is the floor: what a
#     plug-in that shows these figures through this host's itemUpdate costs
#     at the least, within what one run differs from the next;
#   - the LXQt panel with three sysstat plug-ins (CPU, memory, network), and
#     an empty LXQt panel: its baseline;
#   - conky drawing into an X window (against an X server nobody draws on),
#     and conky printing to the console (no X server).
# A share is the process's CPU time, with that of its children, minus its
# baseline's, in microseconds per second; every share is given without and
# with the CPU time of the client's own X server. CPU time is read from
# /proc/PID/task/*/schedstat (nanoseconds) of the process and its live
# descendants, plus what its reaped children left in /proc/PID/stat, by
# nimbet-cpu-times, which reads every client at one moment. The run is cut
# into windows (10 s by default) measured for all clients at once, so that
# every ratio is taken between figures of the same seconds; a window in
# which the kernel's pressure-stall totals (/proc/pressure/cpu, memory, io;
# some and full) grew by more than a small threshold is dropped, and the
# script says how many were. Before any figure is trusted, each peer must be
# seen producing output: its screen must show something and change while it
# runs, conky's console lines and the blank item's ticks must keep coming,
# the reads must read; the counted ones are checked again in every window and
# the screens once more at the end. Nothing is installed for the peers and
# nothing is removed: a missing peer is named, with the package that brings
# it, and left out.
#   $1 / NIMBET_PEER_REPS       repetitions (default 5)
#   $2 / NIMBET_PEER_SECONDS    seconds per repetition (default 60)
#   NIMBET_PEER_WINDOW          seconds per window (default 10; a repetition
#                               holds a whole number of windows)
#   NIMBET_PEER_MEMORY_STALL    a window is dropped when a memory pressure
#                               total grew by more than this many
#                               microseconds per second of it (default 10)
#   NIMBET_PEER_CPU_IO_STALL    ... or a cpu or io one by more than this
#                               (default 10000, 1 % of the window)
#   NIMBET_PEER_WARMUP          seconds before the checks (default 10)
#   NIMBET_PEER_KEEP            a folder to keep the raw snapshots, the
#                               clients' logs and the last picture of each
#                               screen in (default: none kept)
#   NIMBET_PEER_BUILD_DIR       build folder (default: build-bench)
#   NIMBET_JOBS                 parallel compile jobs (default 6)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_PEER_BUILD_DIR:-$root/build-bench}
reps=${1:-${NIMBET_PEER_REPS:-5}}
seconds=${2:-${NIMBET_PEER_SECONDS:-60}}
window=${NIMBET_PEER_WINDOW:-10}
memory_stall=${NIMBET_PEER_MEMORY_STALL:-10}
cpu_io_stall=${NIMBET_PEER_CPU_IO_STALL:-10000}
warmup=${NIMBET_PEER_WARMUP:-10}
interval_ms=1000
for value in "$reps" "$seconds" "$window" "$memory_stall" "$cpu_io_stall" "$warmup"; do
    if ! [[ $value =~ ^[0-9]+$ ]]; then
        echo "peer-compare: '$value' is not a whole number" >&2
        exit 2
    fi
done
for value in "$reps" "$seconds" "$window"; do
    if [ "$value" -lt 1 ]; then
        echo "peer-compare: repetitions, seconds and the window are at least 1" >&2
        exit 2
    fi
done
# Windows of about the length asked for, a whole number of them in each
# repetition.
windows_per_rep=$(((seconds + window / 2) / window))
[ "$windows_per_rep" -ge 1 ] || windows_per_rep=1
window_s=$(awk -v s="$seconds" -v n="$windows_per_rep" 'BEGIN { printf "%.3f", s / n }')

# Only what Nimbet's own build needs (Xvfb and xauth among it), plus
# xwininfo and xdpyinfo to find the panels and to see each server answer.
NIMBET_PACKAGES_ONLY=1 NIMBET_EXTRA_PACKAGES="x11-utils ${NIMBET_EXTRA_PACKAGES:-}" \
    "$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -DNIMBET_BUILD_BENCHMARKS=ON -DNIMBET_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j "${NIMBET_JOBS:-6}" \
    --target nimbet nimbet-preview nimbet-idle-plugin nimbet-screen-probe nimbet-proc-reads \
    nimbet-cpu-times >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
    # Clients before their servers, so that none dies of a lost display.
    local pid
    for pid in "${pids[@]}" "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ -n "${NIMBET_PEER_KEEP:-}" ]; then
        mkdir -p "$NIMBET_PEER_KEEP"
        cp "$work"/*.log "$work"/*.png "$work"/snapshots "$NIMBET_PEER_KEEP"/ 2>/dev/null || true
    fi
    rm -rf "$work"
}
server_pids=()
trap cleanup EXIT
# Nothing a peer writes reaches the user's own configuration.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

probe=$build_dir/bench/nimbet-screen-probe
proc_reads=$build_dir/bench/nimbet-proc-reads
cpu_times=$build_dir/bench/nimbet-cpu-times
preview=$build_dir/preview/nimbet-preview
nimbet_module=$build_dir/plugins/libnimbet.so
idle_module=$build_dir/bench/plugins/libnimbet-idle-plugin.so
iface=$(ip route show default 2>/dev/null | awk '{print $5; exit}' || true)
iface=${iface:-$(ls /sys/class/net | grep -v '^lo$' | head -n 1)}

# Which peers this machine has. conky comes in several builds that replace
# one another (conky-std, conky-cli, conky-all); any of them prints to the
# console, the X window needs one built with X11.
missing=()
have_conky=0 have_conky_x=0 have_panel=0
# bash names a file it cannot run when there is no other.
runnable() { [ -x "$(command -v "$1" || true)" ]; }
if runnable conky; then
    have_conky=1
    conky --version 2>/dev/null | grep -q -w X11 && have_conky_x=1
    [ $have_conky_x = 1 ] || missing+=("conky with X11 (the installed conky has none; conky-std has it)")
else
    missing+=("conky (package conky-std)")
fi
if runnable lxqt-panel \
    && find /usr/lib /usr/local/lib -path '*lxqt-panel/libsysstat.so' 2>/dev/null | grep -q .; then
    have_panel=1
else
    missing+=("lxqt-panel with its sysstat plug-in (package lxqt-panel)")
fi

# --- One X server per client ------------------------------------------------
# Every server takes the one cookie in its own file whatever display number
# it ends up with; the clients find it under that number in XAUTHORITY.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
server_auth=$work/server-auth
export XAUTHORITY=$work/client-auth
: >"$server_auth"
xauth -q -f "$server_auth" add :0 . "$cookie"
: >"$XAUTHORITY"
declare -A display xpid
start_server() { # name
    local name=$1 number=""
    Xvfb -screen 0 800x240x24 -nolisten tcp -auth "$server_auth" -displayfd 3 \
        3>"$work/$name.display" >"$work/$name.xvfb.log" 2>&1 &
    server_pids+=($!)
    xpid[$name]=$!
    # The server writes its number once it takes connections.
    for _ in $(seq 100); do
        number=$(head -n 1 "$work/$name.display" 2>/dev/null || true)
        [[ $number =~ ^[0-9]+$ ]] && break
        sleep 0.1
    done
    if ! [[ $number =~ ^[0-9]+$ ]]; then
        echo "peer-compare: Xvfb for $name did not start: $(tail -n 2 "$work/$name.xvfb.log")" >&2
        exit 1
    fi
    display[$name]=:$number
    xauth -q add ":$number" . "$cookie"
    # A Qt client that connects while the server is still setting its screen
    # up can crash in its X integration: the server answers before anyone
    # starts.
    for _ in $(seq 50); do
        DISPLAY=:$number xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    echo "peer-compare: Xvfb :$number for $name does not answer" >&2
    exit 1
}

names=()
declare -A pid_of
start() { # name, x (an X server of its own) or - (none), command...
    local name=$1 x=$2
    shift 2
    if [ "$x" = x ]; then
        start_server "$name"
        DISPLAY=${display[$name]} "$@" >"$work/$name.log" 2>&1 &
    else
        env -u DISPLAY "$@" >"$work/$name.log" 2>&1 &
    fi
    pids+=($!)
    pid_of[$name]=$!
    names+=("$name")
    sleep 0.5
}

store_set=(--set "updateIntervalSpinBox=$interval_ms")
start preview-text x env QT_QPA_PLATFORM=xcb "$preview" --plugin "$nimbet_module" \
    --store "$work/text.ini" "${store_set[@]}" --set chartModeCheckBox=0
start preview-chart x env QT_QPA_PLATFORM=xcb "$preview" --plugin "$nimbet_module" \
    --store "$work/chart.ini" "${store_set[@]}" --set chartModeCheckBox=1 \
    --set cpuChartCheckBox=1 --set memChartCheckBox=1 --set netChartCheckBox=1
start preview-idle x env QT_QPA_PLATFORM=xcb "$preview" --plugin "$idle_module" \
    --store "$work/idle.ini"
start preview-tick x env QT_QPA_PLATFORM=xcb NIMBET_IDLE_TICK_MS=$interval_ms "$preview" \
    --plugin "$idle_module" --store "$work/tick.ini"

conky_text="CPU \${cpu}% MEM \${mem}/\${memmax} UP \${upspeed $iface} DOWN \${downspeed $iface}"
if [ $have_conky_x = 1 ]; then
    cat >"$work/conky-x.conf" <<CONF
conky.config = { out_to_x = true, out_to_console = false, own_window = true,
    own_window_type = 'normal', double_buffer = true, background = false,
    alignment = 'top_left', minimum_width = 400, default_color = 'white',
    update_interval = $((interval_ms / 1000)) }
conky.text = [[$conky_text]]
CONF
    start conky-x x conky -c "$work/conky-x.conf"
    # conky-x's baseline: an X server that nobody draws on.
    start_server xvfb-bare
    names+=(xvfb-bare)
fi
if [ $have_conky = 1 ]; then
    cat >"$work/conky-console.conf" <<CONF
conky.config = { out_to_x = false, out_to_console = true, background = false,
    update_interval = $((interval_ms / 1000)) }
conky.text = [[$conky_text]]
CONF
    start conky-console - conky -c "$work/conky-console.conf"
fi
if [ $have_panel = 1 ]; then
    panel_head="[General]
__userfile__=true

[panel1]
position=Bottom
panelSize=32
width=100
width-percent=true
opacity=100
background-color=#203040
font-color=#ffffff"
    printf '%s\nplugins=cpu, mem, net\n' "$panel_head" >"$work/panel-sysstat.conf"
    for plugin in "cpu CPU cpu" "mem Memory memory" "net Network $iface"; do
        read -r section type source <<<"$plugin"
        printf '\n[%s]\ntype=sysstat\ndata\\type=%s\ndata\\source=%s\ngraph\\updateInterval=%s\n' \
            "$section" "$type" "$source" "$((interval_ms / 1000))" >>"$work/panel-sysstat.conf"
    done
    printf '%s\nplugins=\n' "$panel_head" >"$work/panel-empty.conf"
    start panel-sysstat x lxqt-panel --configfile "$work/panel-sysstat.conf"
    start panel-empty x lxqt-panel --configfile "$work/panel-empty.conf"
fi
start reads - "$proc_reads" $interval_ms
start wake - "$proc_reads" --wake $interval_ms

echo "Warming up for $warmup s: ${names[*]}"
sleep "$warmup"

# --- Does each one produce output? ----------------------------------------
declare -A trusted why seen grown_by
check_screen() { # name, changes wanted (1), not (0), or either (2)
    local name=$1 wants_change=$2 window=0 out drawn distinct changes
    local screen=${display[$name]}
    if [[ $name == panel-* ]]; then
        # The panel draws with an alpha channel: grab its own window.
        window=$(DISPLAY=$screen xwininfo -root -tree | awk '/"LXQt Panel"/ {print $1; exit}')
        if [ -z "$window" ]; then
            why[$name]="no panel window"
            return 1
        fi
    fi
    # 21 grabs a quarter second apart: a monitor refreshing every second
    # changes its picture about 5 times in them, never much more.
    out=$(DISPLAY=$screen "$probe" 21 250 "$window" "$work/$name.png") || {
        why[$name]="its screen could not be grabbed"
        return 1
    }
    drawn=$(awk '{ if ($1 > m) m = $1 } END { print m + 0 }' <<<"$out")
    distinct=$(awk '{ print $2 }' <<<"$out" | sort -u | wc -l)
    changes=$(awk 'NR > 1 && $2 != last { n++ } { last = $2 } END { print n + 0 }' <<<"$out")
    seen[$name]="$drawn pixels drawn, $changes changes in 5 s"
    # An empty panel is one colour all over: that its window is there and
    # mapped is all it can show.
    if [ "$window" != 0 ] && [ "$wants_change" = 0 ] \
        && DISPLAY=$screen xwininfo -id "$window" | grep -q 'Map State: IsViewable'; then
        seen[$name]="its window is mapped, $changes changes in 5 s"
    elif [ "$drawn" -eq 0 ]; then
        why[$name]="nothing drawn on its screen"
        return 1
    fi
    if [ "$wants_change" = 1 ] && [ "$distinct" -lt 2 ]; then
        why[$name]="its screen did not change in 5 s"
        return 1
    fi
    if [ "$changes" -gt $((5 * 3 * 1000 / interval_ms / 2)) ]; then
        why[$name]="it changed its screen $changes times in 5 s: not every $interval_ms ms"
        return 1
    fi
    if [ "$wants_change" = 0 ] && [ "$distinct" -gt 1 ]; then
        why[$name]="a baseline that should sit still changed its screen"
        return 1
    fi
    return 0
}
console_lines() { grep -c -E '^CPU [0-9]+% MEM ' "$work/conky-console.log" 2>/dev/null || true; }
tick_lines() { grep -c -E '^tick [0-9]+$' "$work/preview-tick.log" 2>/dev/null || true; }
read_bytes() { awk '/^rchar:/ {print $2}' "/proc/${pid_of[${1:-reads}]}/io" 2>/dev/null || echo 0; }
panel_bytes() { read_bytes panel-sysstat; }
wakeups() { awk '{print $3}' "/proc/${pid_of[${1:-wake}]}/schedstat" 2>/dev/null || echo 0; }
check_growing() { # name, counter, least growth in 2.5 s, what it counts
    local name=$1 counter=$2 least=$3 what=$4 first grown
    first=$($counter)
    sleep 2.5
    grown=$(($($counter) - first))
    if [ "$grown" -ge "$least" ]; then
        trusted[$name]=1
        grown_by[$name]=$grown
        seen[$name]="$grown $what in 2.5 s"
    else
        why[$name]="only $grown $what in 2.5 s"
    fi
}
# On an idle machine every figure can sit still for seconds, and a text monitor
# that refreshes would look like one that does not. A load that comes and goes
# on half the cores moves every monitor's CPU figure and graph while its output
# is checked; it stops before the measurement.
stir_start() {
    (while :; do
        for _ in $(seq $(($(nproc) / 2 + 1))); do
            timeout 0.6 sh -c 'while :; do :; done' &
        done
        wait
        sleep 0.9
    done) &
    stir=$!
}
stir_stop() {
    kill "$stir" 2>/dev/null || true
    pkill -P "$stir" 2>/dev/null || true
    wait "$stir" 2>/dev/null || true
}
# The screens: the panel first, since its graphs are a few pixels wide and
# full after about half a minute, and from then on steady memory and network
# figures can leave its picture the same for seconds, however busy it is.
# Once they are full (the check at the end) its CPU graph no longer moves
# either, stirred or not: the panel must then still be there and drawn.
check_screens() { # at the start (0) or the end (1)
    local name end=$1
    for name in $(printf '%s\n' "${names[@]}" | grep '^panel-') \
        $(printf '%s\n' "${names[@]}" | grep -v '^panel-'); do
        [ -n "${display[$name]:-}" ] || continue
        [ "$name" = xvfb-bare ] && continue
        # At the end, only what still counts: the first reason stays.
        [ "$end" = 0 ] || [ -n "${trusted[$name]:-}" ] || continue
        if [ -n "${pid_of[$name]:-}" ] && ! kill -0 "${pid_of[$name]}" 2>/dev/null; then
            unset "trusted[$name]"
            why[$name]="it exited: $(tail -n 2 "$work/$name.log" | tr '\n' ' ')"
            continue
        fi
        case $name in
            preview-idle | panel-empty | preview-tick) check_screen "$name" 0 || unset "trusted[$name]" ;;
            panel-sysstat) check_screen "$name" $((end == 1 ? 2 : 1)) || unset "trusted[$name]" ;;
            *) check_screen "$name" 1 || unset "trusted[$name]" ;;
        esac
    done
}
stir_start
for name in "${names[@]}"; do trusted[$name]=1; done
check_screens 0
for name in "${names[@]}"; do
    [ -n "${trusted[$name]:-}" ] || continue
    if [ -n "${pid_of[$name]:-}" ] && ! kill -0 "${pid_of[$name]}" 2>/dev/null; then
        unset "trusted[$name]"
        why[$name]="it exited: $(tail -n 2 "$work/$name.log" | tr '\n' ' ')"
        continue
    fi
    case $name in
        xvfb-bare)
            # Nothing connects to it: that it answers is all there is to see.
            if DISPLAY=${display[$name]} xdpyinfo >/dev/null 2>&1; then
                seen[$name]="it answers"
            else
                unset "trusted[$name]"
                why[$name]="it does not answer"
            fi
            ;;
        conky-console)
            unset "trusted[$name]"
            first=$(console_lines)
            sleep 2.5
            if [ "$(console_lines)" -gt "$first" ] && [ "$first" -gt 0 ]; then
                trusted[$name]=1
            else
                why[$name]="it printed no new figures ($(tail -n 1 "$work/$name.log"))"
            fi
            ;;
        # At least the three files' header lines each round.
        reads) unset "trusted[$name]" && check_growing reads read_bytes 200 "bytes read" ;;
        # Its picture can sit still (see check_screens); that its plug-ins
        # read the counter files is counted in every window.
        panel-sysstat)
            unset "trusted[$name]"
            screen_seen=${seen[$name]:-}
            check_growing panel-sysstat panel_bytes 200 "bytes read"
            seen[$name]="$screen_seen, ${seen[$name]:-}"
            ;;
        wake) unset "trusted[$name]" && check_growing wake wakeups 2 "wake-ups" ;;
        preview-tick)
            # Blank on screen by design: its ticks are counted in its log.
            first=$(tick_lines)
            sleep 2.5
            if [ "$(tick_lines)" -gt "$first" ]; then
                seen[$name]="${seen[$name]}, $(($(tick_lines) - first)) ticks logged in 2.5 s"
            else
                unset "trusted[$name]"
                why[$name]="it logged no ticks"
            fi
            ;;
    esac
done
stir_stop
for name in "${names[@]}"; do
    if [ -n "${trusted[$name]:-}" ]; then
        echo "  output checked: $name (${seen[$name]:-new lines kept coming})"
    else
        echo "  NOT TRUSTED:    $name: ${why[$name]}"
    fi
done

# --- CPU time, window by window -------------------------------------------
# What nimbet-cpu-times reads: each client, then each client's X server
# (named X:client).
labels=() roots=()
for name in "${names[@]}"; do
    [ -n "${pid_of[$name]:-}" ] && labels+=("$name") && roots+=("${pid_of[$name]}")
done
for name in "${names[@]}"; do
    [ -n "${xpid[$name]:-}" ] && labels+=("X:$name") && roots+=("${xpid[$name]}")
done
# What the counted clients did, read with each snapshot: ticks logged,
# console lines, the reads' bytes and wake-ups, the wake-ups of the program
# that only wakes, and the one-minute load average.
counters() {
    local ticks lines bytes reads wakes panel
    ticks=$(tick_lines) lines=$(console_lines) bytes=$(read_bytes) reads=$(wakeups reads)
    wakes=$(wakeups wake) panel=$(panel_bytes)
    echo "${ticks:-0} ${lines:-0} ${bytes:-0} ${reads:-0} ${wakes:-0} ${panel:-0} $(cut -d' ' -f1 /proc/loadavg)"
}

machine="$(nproc) cores, $(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo), \
$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), Linux $(uname -r), \
Qt $(dpkg-query -W -f '${Version}' libqt5core5a 2>/dev/null || echo '?'), \
Xvfb $(dpkg-query -W -f '${Version}' xvfb 2>/dev/null || echo '?')"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Machine: $machine; load average before: $load_before"
echo "Measuring: $reps repetitions of $seconds s in windows of $window_s s, every monitor refreshing each $interval_ms ms"
snapshots=$work/snapshots
echo "${labels[*]}" >"$snapshots"
echo "$("$cpu_times" "${roots[@]}") $(counters)" >>"$snapshots"
for rep in $(seq 1 "$reps"); do
    for _ in $(seq 1 "$windows_per_rep"); do
        sleep "$window_s"
        echo "$("$cpu_times" "${roots[@]}") $(counters)" >>"$snapshots"
    done
    echo "  repetition $rep of $reps done"
done
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Still running and still drawing at the end, or the figures are void.
stir_start
check_screens 1
stir_stop
for name in "${names[@]}"; do
    [ -n "${trusted[$name]:-}" ] || continue
    if [ -n "${pid_of[$name]:-}" ] && ! kill -0 "${pid_of[$name]}" 2>/dev/null; then
        unset "trusted[$name]"
        why[$name]="it exited during the measurement"
    elif [ -n "${xpid[$name]:-}" ] && ! kill -0 "${xpid[$name]}" 2>/dev/null; then
        unset "trusted[$name]"
        why[$name]="its X server exited during the measurement"
    fi
done

trusted_list=""
for name in "${names[@]}"; do [ -n "${trusted[$name]:-}" ] && trusted_list+=" $name"; done
untrusted_list=""
for name in "${names[@]}"; do
    [ -z "${trusted[$name]:-}" ] && untrusted_list+="$name: ${why[$name]}; "
done

echo
awk -v trusted="$trusted_list" -v untrusted="$untrusted_list" -v reps="$reps" \
    -v per_rep="$windows_per_rep" -v window_s="$window_s" -v memory_stall="$memory_stall" -v cpu_io_stall="$cpu_io_stall" \
    -v interval_ms="$interval_ms" -v reads_rate="$(awk -v b="${grown_by[reads]:-0}" 'BEGIN { print b / 2.5 }')" \
    -v panel_rate="$(awk -v b="${grown_by[panel-sysstat]:-0}" 'BEGIN { print b / 2.5 }')" \
    -v missing="$(printf '%s; ' "${missing[@]}")" '
function sortlist(list, a,    n, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) {
        t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n
}
function median(list,    n, a) {
    n = sortlist(list, a)
    lo = a[1]; hi = a[n]
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function cell(list, format,    m) {
    if (list == "") return "-"
    m = median(list)
    return sprintf(format " [" format "-" format "]", m, lo, hi)
}
# CPU time of a client in window w, in us/s, without (x = 0) or with (x = 1)
# its X server; a name that is not there is 0 (no baseline, no server).
function get(name, w, x) {
    return ((name, w) in cpu ? cpu[name, w] : 0) + (x && (("X:" name, w) in cpu) ? cpu["X:" name, w] : 0)
}
# A share in window w: the client minus its baseline, when both counted.
function share(s, w, x,    c, b) {
    if (s == "floor") {
        if (share("host", w, x) == "" || share("reads", w, x) == "") return ""
        return share("host", w, x) + share("reads", w, x)
    }
    c = client[s]; b = baseline[s]
    if (!(c in ok) || (b != "" && !(b in ok))) return ""
    return get(c, w, x) - (b == "" ? 0 : get(b, w, x))
}
function ratio(a, b, w, x,    p, q) {
    p = share(a, w, x); q = share(b, w, x)
    return (p == "" || q == "" || q <= 0) ? "" : p / q
}
# Over the kept windows (all = 0) or all of them (all = 1).
function over(kind, a, b, x, all,    w, v, list) {
    list = ""
    for (w = 1; w <= nw; w++) {
        if (!all && dropped[w]) continue
        v = kind == "share" ? share(a, w, x) : kind == "ratio" ? ratio(a, b, w, x) \
            : kind == "above" ? (share(a, w, x) == "" || share("floor", w, x) == "" ? "" \
                : share(a, w, x) - share("floor", w, x)) \
            : ((a, w) in cpu || (x && ("X:" a, w) in cpu)) ? get(a, w, x) : ""
        if (v != "") list = list " " v
    }
    return list
}
BEGIN {
    split(trusted, t, " "); for (k in t) ok[t[k]] = 1
    split("text chart idle host reads sysstat conky-x conky-console textown chartown", s, " ")
    split("preview-text preview-chart preview-idle preview-tick reads panel-sysstat conky-x conky-console preview-text preview-chart", c, " ")
    split("preview-idle preview-idle - preview-idle wake panel-empty xvfb-bare - preview-tick preview-tick", b, " ")
    for (k in s) { client[s[k]] = c[k]; baseline[s[k]] = (b[k] == "-" ? "" : b[k]) }
    names["resource", 1] = "cpu some"; names["resource", 2] = "cpu full"
    names["resource", 3] = "memory some"; names["resource", 4] = "memory full"
    names["resource", 5] = "io some"; names["resource", 6] = "io full"
}
NR == 1 { nl = split($0, label, " "); next }
{
    # time, six pressure totals, one CPU time per label, then the counters
    n = NR - 1
    time[n] = $1
    for (k = 1; k <= 6; k++) psi[n, k] = $(1 + k)
    for (k = 1; k <= nl; k++) ns[n, k] = $(7 + k)
    for (k = 1; k <= 7; k++) counter[n, k] = $(7 + nl + k)
}
END {
    nw = n - 1
    if (nw < 1) { print "no window was measured"; exit 1 }
    # Per window: CPU in us/s; whether a pressure total grew past its
    # threshold; whether each counted client did its work.
    # A task stalled on memory does its reclaim, compaction or refault on the
    # CPU and is charged for it, and all of that lies within the system-wide
    # memory "some" time: below 10 us/s of it no client can have been charged
    # more than 10 us/s that is not its own, under a tenth of the smallest
    # share compared (the reads, about 150 us/s). A task waiting for a CPU or
    # for I/O is charged nothing meanwhile; these totals show the machine
    # busy in bursts (a compiler on every core, a link writing its output)
    # that share caches and cores with the clients and make each of their
    # ticks dearer. Below 1 % of the window they are the ordinary wake-up
    # latency of a machine in use, which no window of a shared machine is
    # free of.
    # Half of what each one does in a window: a tick, a line, a round of
    # reads (as many bytes as it read each second before the measurement)
    # or a wake-up every interval.
    split("preview-tick conky-console reads reads wake panel-sysstat", counted, " ")
    least[1] = least[2] = least[4] = least[5] = window_s * 1000 / interval_ms / 2
    least[3] = reads_rate * window_s / 2
    least[6] = panel_rate * window_s / 2
    what[1] = "ticks logged"; what[2] = "lines printed"; what[3] = "bytes read"
    what[4] = what[5] = "wake-ups"; what[6] = "bytes read"
    for (w = 1; w <= nw; w++) {
        dt = time[w + 1] - time[w]
        for (k = 1; k <= nl; k++) {
            if (ns[w, k] < 0 || ns[w + 1, k] < 0) { gone[label[k]] = 1; continue }
            cpu[label[k], w] = (ns[w + 1, k] - ns[w, k]) * 1e6 / dt
        }
        for (k = 1; k <= 6; k++) {
            if (psi[w, k] < 0) { nopsi = 1; continue }
            growth = (psi[w + 1, k] - psi[w, k]) * 1e9 / dt  # us per s of window
            grew[k] = grew[k] " " growth
            if (growth > (k == 3 || k == 4 ? memory_stall : cpu_io_stall)) { stalled[k]++; dropped[w] = 1 }
        }
        if (dropped[w]) ndropped++
        load[w] = counter[w + 1, 7]; loads = loads " " load[w]
        for (k = 1; k <= 6; k++) {
            name = counted[k]
            if (!(name in ok)) continue
            got = counter[w + 1, k] - counter[w, k]
            if (got < least[k]) {
                delete ok[name]
                untrusted = untrusted sprintf("%s: only %d %s in window %d; ", name, got, what[k], w)
            }
        }
    }
    for (name in gone) if (name in ok) {
        delete ok[name]
        untrusted = untrusted name ": gone during the measurement; "
    }
    kept = nw - ndropped
    printf "Windows: %d of %g s (%d repetitions of %d), every client in each; load average (1 min) %s\n",
        nw, window_s, reps, per_rep, cell(loads, "%.2f")
    if (nopsi)
        printf "the kernel reports no pressure stalls (no /proc/pressure): no window could be dropped\n"
    printf "Dropped: %d of %d windows, in which a pressure-stall total grew by more than %d us per s (memory) or %d (cpu, io):",
        ndropped, nw, memory_stall, cpu_io_stall
    first = 1
    for (k = 1; k <= 6; k++) if (stalled[k]) { printf "%s %s in %d", (first ? "" : ","), names["resource", k], stalled[k]; first = 0 }
    printf "%s\n", (first ? " none" : "")
    printf "pressure-stall growth per window, us/s, median [min-max]:"
    for (k = 1; k <= 6; k++) printf "%s %s %s", (k > 1 ? ";" : ""), names["resource", k], cell(grew[k], "%.0f")
    printf "\n"
    if (kept == 0) {
        printf "\nEvery window had a stall: no figure is given. Run again on a quieter machine.\n"
        if (untrusted != "") printf "\nleft out: %s\n", untrusted
        exit 1
    }

    printf "\nCPU time in microseconds per second, median [min-max] over the %d windows kept\n", kept
    printf "%-32s %22s %22s %22s\n", "process (with its children)", "own", "its X server", "with its X server"
    split("preview-text preview-chart preview-idle preview-tick reads wake panel-sysstat panel-empty conky-x xvfb-bare conky-console", order, " ")
    for (k = 1; k <= 11; k++) {
        name = order[k]
        if (!((name, 1) in cpu) && !(("X:" name, 1) in cpu) && !(name in gone)) continue
        printf "%-32s %22s %22s %22s%s\n", name, name == "xvfb-bare" ? "-" : cell(over("cpu", name, "", 0), "%.0f"),
            cell(over("cpu", "X:" name, "", 0), "%.0f"), cell(over("cpu", name, "", 1), "%.0f"),
            (name in ok ? "" : "  (not trusted)")
    }

    blabel["idle"] = "preview, idle plug-in (its baseline)"
    blabel["host"] = "host reaction to a blank item ticking (tick - idle)"
    blabel["reads"] = "the three files read alone (reads - wake)"
    blabel["floor"] = "floor: host reaction + the reads"
    label2["text"] = "Nimbet, text mode (preview - idle plug-in)"
    label2["chart"] = "Nimbet, chart mode (preview - idle plug-in)"
    label2["sysstat"] = "LXQt sysstat cpu+mem+net (panel - empty)"
    label2["conky-x"] = "conky, X window"
    label2["conky-console"] = "conky, console (no X server)"
    label2["textown"] = "Nimbet text mode beyond it (text - tick)"
    label2["chartown"] = "Nimbet chart mode beyond it (chart - tick)"
    printf "\n%-52s %22s %22s\n", "baseline, us/s", "own", "with its X server"
    split("idle host reads floor", base, " ")
    for (k = 1; k <= 4; k++)
        printf "%-52s %22s %22s\n", blabel[base[k]], cell(over("share", base[k], "", 0), "%.0f"), cell(over("share", base[k], "", 1), "%.0f")
    printf "\n%-52s %22s %22s\n", "share, us/s", "own", "with its X server"
    split("text chart sysstat conky-x conky-console textown chartown", sh, " ")
    for (k = 1; k <= 7; k++)
        printf "%-52s %22s %22s\n", label2[sh[k]], cell(over("share", sh[k], "", 0), "%.0f"), cell(over("share", sh[k], "", 1), "%.0f")
    printf "%-52s %22s %22s\n", "Nimbet text mode above the floor (text - floor)", cell(over("above", "text", "", 0), "%.0f"), cell(over("above", "text", "", 1), "%.0f")
    printf "%-52s %22s %22s\n", "Nimbet chart mode above the floor (chart - floor)", cell(over("above", "chart", "", 0), "%.0f"), cell(over("above", "chart", "", 1), "%.0f")

    printf "\nratios, per window                         %18s %18s %18s %18s\n", "text", "text, with X", "chart", "chart, with X"
    split("sysstat conky-x conky-console", peers, " ")
    rlabel["sysstat"] = "Nimbet / LXQt sysstat share"
    rlabel["conky-x"] = "Nimbet / conky, X window"
    rlabel["conky-console"] = "Nimbet / conky, console"
    for (k = 1; k <= 3; k++) {
        p = peers[k]
        printf "%-42s %18s %18s %18s %18s\n", rlabel[p],
            cell(over("ratio", "text", p, 0), "%.2f"), cell(over("ratio", "text", p, 1), "%.2f"),
            cell(over("ratio", "chart", p, 0), "%.2f"), cell(over("ratio", "chart", p, 1), "%.2f")
    }
    printf "Nimbet / floor                            %18s %18s %18s %18s\n",
        cell(over("ratio", "text", "floor", 0), "%.2f"), cell(over("ratio", "text", "floor", 1), "%.2f"),
        cell(over("ratio", "chart", "floor", 0), "%.2f"), cell(over("ratio", "chart", "floor", 1), "%.2f")
    if (ndropped > 0)
        printf "%-42s %18s %18s %18s %18s\n", "Nimbet / LXQt sysstat, all windows", cell(over("ratio", "text", "sysstat", 0, 1), "%.2f"),
            cell(over("ratio", "text", "sysstat", 1, 1), "%.2f"), cell(over("ratio", "chart", "sysstat", 0, 1), "%.2f"),
            cell(over("ratio", "chart", "sysstat", 1, 1), "%.2f")
    printf "\n%-42s %18s %18s\n", "", "own", "with X"
    printf "%-42s %18s %18s\n", "floor / LXQt sysstat share", cell(over("ratio", "floor", "sysstat", 0), "%.2f"), cell(over("ratio", "floor", "sysstat", 1), "%.2f")
    printf "%-42s %18s %18s\n", "Nimbet text mode / chart mode", cell(over("ratio", "text", "chart", 0), "%.2f"), cell(over("ratio", "text", "chart", 1), "%.2f")

    # What Nimbet aims at against the panel doing the same work.
    target["text"] = 0.7; target["chart"] = 0.55
    printf "\n"
    for (x = 0; x <= 1; x++) {
        floorList = over("ratio", "floor", "sysstat", x)
        for (m = 1; m <= 2; m++) {
            mode = m == 1 ? "text" : "chart"
            list = over("ratio", mode, "sysstat", x)
            if (list == "") continue
            med = median(list)
            printf "%-7s %s mode%s: %.2f x the LXQt sysstat share, target at most %.2f%s\n",
                (med <= target[mode] ? "met" : "MISSED"), mode, x ? ", X servers counted" : "", med, target[mode],
                (floorList != "" && sprintf("%.2f", median(floorList)) + 0 > target[mode] \
                    ? sprintf(" (below the floor of this host, %.2f)", median(floorList)) : "")
        }
        list = over("ratio", "text", "chart", x)
        if (list != "") {
            med = median(list)
            printf "%-7s text mode%s: %.2f x chart mode, target at most 1.50\n", (med <= 1.5 ? "met" : "MISSED"),
                x ? ", X servers counted" : "", med
        }
    }
    if (untrusted != "") printf "\nleft out: %s\n", untrusted
    if (missing != "; ") printf "not installed, left out: %s\n", missing
}' "$snapshots"
