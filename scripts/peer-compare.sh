#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Nimbet maintainers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Nimbet's share of CPU against other monitors doing comparable work (CPU,
# memory and network, refreshed every second), all running at once in one
# X server, each on a screen of its own so that none covers another:
#   - the preview host with Nimbet in text mode, and in chart mode (3 charts);
#   - the preview host with a plug-in that does nothing: its baseline;
#   - the preview host with a blank item that ticks once a second (repainted,
#     itemUpdate sent, nothing new shown): what any plug-in's ticks cost the
#     host, printed beside the shares so that the host's part can be told
#     from the plug-in's;
#   - the kernel's part: a program that opens, reads and closes the three
#     counter files once a second as the plug-in's sampler does and nothing
#     else, and the same program only waking up once a second; the host's
#     reaction to a ticking item plus these reads is a floor no plug-in that
#     shows these figures through this host's itemUpdate can go below;
#   - the LXQt panel with three sysstat plug-ins (CPU, memory, network), and
#     an empty LXQt panel: its baseline;
#   - conky drawing into an X window, and conky printing to the console.
# A share is the process's CPU time, with that of its children, minus its
# host's baseline, in microseconds per second. CPU time is read from
# /proc/PID/task/*/schedstat (nanoseconds) of the process and its live
# descendants, plus what its reaped children left in /proc/PID/stat. Before
# any figure is trusted, each peer must be seen producing output: its screen
# must show something and change while it runs, conky's console lines must
# keep coming. Nothing is installed for the peers and nothing is removed: a
# missing peer is named, with the package that brings it, and left out.
#   $1 / NIMBET_PEER_REPS       repetitions (default 5)
#   $2 / NIMBET_PEER_SECONDS    seconds per repetition (default 60)
#   NIMBET_PEER_WARMUP          seconds before the checks (default 10)
#   NIMBET_PEER_BUILD_DIR       build folder (default: build-bench)
#   NIMBET_JOBS                 parallel compile jobs (default 6)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${NIMBET_PEER_BUILD_DIR:-$root/build-bench}
reps=${1:-${NIMBET_PEER_REPS:-5}}
seconds=${2:-${NIMBET_PEER_SECONDS:-60}}
warmup=${NIMBET_PEER_WARMUP:-10}
interval_ms=1000

if [ -z "${NIMBET_PEER_INSIDE:-}" ]; then
    # Only what Nimbet's own build needs, plus xwininfo to find the panels.
    NIMBET_PACKAGES_ONLY=1 NIMBET_EXTRA_PACKAGES="x11-utils ${NIMBET_EXTRA_PACKAGES:-}" \
        "$root/scripts/setup.sh"
    cmake -S "$root" -B "$build_dir" -DNIMBET_BUILD_BENCHMARKS=ON -DNIMBET_BUILD_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build_dir" -j "${NIMBET_JOBS:-6}" \
        --target nimbet nimbet-preview nimbet-idle-plugin nimbet-screen-probe nimbet-proc-reads \
        >/dev/null
    screens=""
    for screen in 0 1 2 3 4 5 6; do screens+=" -screen $screen 800x240x24"; done
    NIMBET_PEER_INSIDE=1 NIMBET_PEER_BUILD_DIR=$build_dir exec xvfb-run -a -s "$screens" \
        "$0" "$reps" "$seconds"
fi

# ---------------------------------------------------------------------------
# Inside the X server from here on.
display=${DISPLAY%.*}
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Nothing a peer writes reaches the user's own configuration.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

probe=$build_dir/bench/nimbet-screen-probe
proc_reads=$build_dir/bench/nimbet-proc-reads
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
if command -v conky >/dev/null; then
    have_conky=1
    conky --version 2>/dev/null | grep -q -w X11 && have_conky_x=1
    [ $have_conky_x = 1 ] || missing+=("conky with X11 (the installed conky has none; conky-std has it)")
else
    missing+=("conky (package conky-std)")
fi
if command -v lxqt-panel >/dev/null \
    && find /usr/lib /usr/local/lib -path '*lxqt-panel/libsysstat.so' 2>/dev/null | grep -q .; then
    have_panel=1
else
    missing+=("lxqt-panel with its sysstat plug-in (package lxqt-panel)")
fi

# A Qt client that connects while the server is still setting up a screen
# can crash in its X integration: every screen answers before anyone starts,
# and the peers start one after another.
for screen in 0 1 2 3 4 5 6; do
    for _ in $(seq 50); do
        DISPLAY=$display.$screen xdpyinfo >/dev/null 2>&1 && break
        sleep 0.2
    done
done

start() { # name screen command...
    local name=$1 screen=$2
    shift 2
    if [ "$screen" = - ]; then
        env -u DISPLAY "$@" >"$work/$name.log" 2>&1 &
    else
        DISPLAY=$display.$screen "$@" >"$work/$name.log" 2>&1 &
    fi
    pids+=($!)
    sleep 0.5
    names+=("$name")
    screens+=("$screen")
}
names=() screens=()

store_set=(--set "updateIntervalSpinBox=$interval_ms")
start preview-text 0 env QT_QPA_PLATFORM=xcb "$preview" --plugin "$nimbet_module" \
    --store "$work/text.ini" "${store_set[@]}" --set chartModeCheckBox=0
start preview-chart 1 env QT_QPA_PLATFORM=xcb "$preview" --plugin "$nimbet_module" \
    --store "$work/chart.ini" "${store_set[@]}" --set chartModeCheckBox=1 \
    --set cpuChartCheckBox=1 --set memChartCheckBox=1 --set netChartCheckBox=1
start preview-idle 2 env QT_QPA_PLATFORM=xcb "$preview" --plugin "$idle_module" \
    --store "$work/idle.ini"
start preview-tick 6 env QT_QPA_PLATFORM=xcb NIMBET_IDLE_TICK_MS=$interval_ms "$preview" \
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
    start conky-x 3 conky -c "$work/conky-x.conf"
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
    start panel-sysstat 4 lxqt-panel --configfile "$work/panel-sysstat.conf"
    start panel-empty 5 lxqt-panel --configfile "$work/panel-empty.conf"
fi
start reads - "$proc_reads" $interval_ms
start wake - "$proc_reads" --wake $interval_ms

echo "Warming up for $warmup s: ${names[*]}"
sleep "$warmup"

# --- Does each one produce output? ----------------------------------------
declare -A trusted why seen
check_screen() { # index, changes wanted (1) or not (0)
    local i=$1 wants_change=$2 screen=${screens[$1]} window=0 out drawn distinct
    if [[ ${names[$i]} == panel-* ]]; then
        # The panel draws with an alpha channel: grab its own window.
        window=$(DISPLAY=$display.$screen xwininfo -root -tree | awk '/"LXQt Panel"/ {print $1; exit}')
        if [ -z "$window" ]; then
            why[${names[$i]}]="no panel window"
            return 1
        fi
    fi
    # 21 grabs a quarter second apart: a monitor refreshing every second
    # changes its picture about 5 times in them, never much more.
    out=$(DISPLAY=$display.$screen "$probe" 21 250 "$window") || {
        why[${names[$i]}]="its screen could not be grabbed"
        return 1
    }
    drawn=$(awk '{ if ($1 > m) m = $1 } END { print m + 0 }' <<<"$out")
    distinct=$(awk '{ print $2 }' <<<"$out" | sort -u | wc -l)
    changes=$(awk 'NR > 1 && $2 != last { n++ } { last = $2 } END { print n + 0 }' <<<"$out")
    seen[${names[$i]}]="$drawn pixels drawn, $changes changes in 5 s"
    # An empty panel is one colour all over: that its window is there and
    # mapped is all it can show.
    if [ "$window" != 0 ] && [ "$wants_change" = 0 ] \
        && DISPLAY=$display.$screen xwininfo -id "$window" | grep -q 'Map State: IsViewable'; then
        seen[${names[$i]}]="its window is mapped, $changes changes in 5 s"
    elif [ "$drawn" -eq 0 ]; then
        why[${names[$i]}]="nothing drawn on its screen"
        return 1
    fi
    if [ "$wants_change" = 1 ] && [ "$distinct" -lt 2 ]; then
        why[${names[$i]}]="its screen did not change in 5 s"
        return 1
    fi
    if [ "$changes" -gt $((5 * 3 * 1000 / interval_ms / 2)) ]; then
        why[${names[$i]}]="it changed its screen $changes times in 5 s: not every $interval_ms ms"
        return 1
    fi
    if [ "$wants_change" = 0 ] && [ "$distinct" -gt 1 ]; then
        why[${names[$i]}]="a baseline that should sit still changed its screen"
        return 1
    fi
    return 0
}
console_lines() { grep -c -E '^CPU [0-9]+% MEM ' "$work/conky-console.log" 2>/dev/null || true; }
tick_lines() { grep -c -E '^tick [0-9]+$' "$work/preview-tick.log" 2>/dev/null || true; }
pid_of() { # name
    local i
    for i in "${!names[@]}"; do [ "${names[$i]}" = "$1" ] && echo "${pids[$i]}"; done
}
read_bytes() { awk '/^rchar:/ {print $2}' "/proc/$(pid_of reads)/io" 2>/dev/null || echo 0; }
wakeups() { awk '{print $3}' "/proc/$(pid_of wake)/schedstat" 2>/dev/null || echo 0; }
check_growing() { # name, counter, least growth in 2.5 s, what it counts
    local name=$1 counter=$2 least=$3 what=$4 first grown
    first=$($counter)
    sleep 2.5
    grown=$(($($counter) - first))
    if [ "$grown" -ge "$least" ]; then
        trusted[$name]=1
        seen[$name]="$grown $what in 2.5 s"
    else
        why[$name]="only $grown $what in 2.5 s"
    fi
}
# On an idle machine every figure can sit still for seconds, and a text monitor
# that refreshes would look like one that does not. A load that comes and goes
# on half the cores moves every monitor's CPU figure and graph while its output
# is checked; it stops before the measurement.
(while :; do
    for _ in $(seq $(($(nproc) / 2 + 1))); do
        timeout 0.6 sh -c 'while :; do :; done' &
    done
    wait
    sleep 0.9
done) &
stir=$!
# The panel first: its graphs are a few pixels wide and full after about half
# a minute, and from then on steady memory and network figures can leave its
# picture the same for seconds, however busy it is.
check_order=()
for i in "${!names[@]}"; do [[ ${names[$i]} == panel-* ]] && check_order+=("$i"); done
for i in "${!names[@]}"; do [[ ${names[$i]} != panel-* ]] && check_order+=("$i"); done
for i in "${check_order[@]}"; do
    name=${names[$i]}
    if ! kill -0 "${pids[$i]}" 2>/dev/null; then
        why[$name]="it exited: $(tail -n 2 "$work/$name.log" | tr '\n' ' ')"
        continue
    fi
    case $name in
        conky-console)
            first=$(console_lines)
            sleep 2.5
            if [ "$(console_lines)" -gt "$first" ] && [ "$first" -gt 0 ]; then
                trusted[$name]=1
            else
                why[$name]="it printed no new figures ($(tail -n 1 "$work/$name.log"))"
            fi
            ;;
        preview-idle | panel-empty) check_screen "$i" 0 && trusted[$name]=1 ;;
        # At least the three files' header lines each round.
        reads) check_growing reads read_bytes 200 "bytes read" ;;
        wake) check_growing wake wakeups 2 "wake-ups" ;;
        preview-tick)
            # Blank on screen by design: its ticks are counted in its log.
            first=$(tick_lines)
            if check_screen "$i" 0; then
                if [ "$(tick_lines)" -gt "$first" ]; then
                    trusted[$name]=1
                    seen[$name]="${seen[$name]}, $(($(tick_lines) - first)) ticks logged"
                else
                    why[$name]="it logged no ticks"
                fi
            fi
            ;;
        *) check_screen "$i" 1 && trusted[$name]=1 ;;
    esac
done
kill "$stir" 2>/dev/null || true
pkill -P "$stir" 2>/dev/null || true
wait "$stir" 2>/dev/null || true
for name in "${names[@]}"; do
    if [ -n "${trusted[$name]:-}" ]; then
        echo "  output checked: $name (${seen[$name]:-new lines kept coming})"
    else
        echo "  NOT TRUSTED:    $name: ${why[$name]}"
    fi
done

# --- CPU time -------------------------------------------------------------
hz=$(getconf CLK_TCK)
# Nanoseconds of CPU time of each process given and of its descendants.
cpu_ns() {
    ps -e -o pid=,ppid= | awk -v roots="$*" -v hz="$hz" '
        { parent[$1] = $2 }
        END {
            n = split(roots, r, " ")
            for (i = 1; i <= n; i++) {
                total = 0
                for (pid in parent) {
                    for (p = pid; p != "" && p > 1 && p != r[i]; p = parent[p]) { }
                    if (p != r[i]) continue
                    cmd = "cat /proc/" pid "/task/*/schedstat 2>/dev/null"
                    while ((cmd | getline line) > 0) { split(line, f, " "); total += f[1] }
                    close(cmd)
                    if ((getline stat < ("/proc/" pid "/stat")) > 0) {
                        sub(/^.*\) /, "", stat); split(stat, s, " ")
                        total += (s[14] + s[15]) * 1e9 / hz   # reaped children
                    }
                    close("/proc/" pid "/stat")
                }
                printf "%s%.0f", (i > 1 ? " " : ""), total
            }
            printf "\n"
        }'
}

machine="$(nproc) cores, $(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo), \
$(awk '/^MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), Qt $(dpkg-query -W -f '${Version}' libqt5core5a 2>/dev/null || echo '?')"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Machine: $machine; load average before: $load_before"
echo "Measuring: $reps repetitions of $seconds s, every monitor refreshing each $interval_ms ms"
samples=$work/samples
: >"$samples"
for rep in $(seq 1 "$reps"); do
    read -ra before <<<"$(cpu_ns "${pids[@]}")"
    t0=$(date +%s%N)
    sleep "$seconds"
    read -ra after <<<"$(cpu_ns "${pids[@]}")"
    t1=$(date +%s%N)
    for i in "${!names[@]}"; do
        # microseconds of CPU per second of wall time
        echo "$rep ${names[$i]} $(((after[i] - before[i]) * 1000000 / (t1 - t0)))" >>"$samples"
    done
    echo "  repetition $rep of $reps done"
done

# Still running and still producing at the end, or the figures are void.
for i in "${!names[@]}"; do
    name=${names[$i]}
    if ! kill -0 "${pids[$i]}" 2>/dev/null; then
        unset "trusted[$name]"
        why[$name]="it exited during the measurement"
    fi
done
if [ -n "${trusted[preview-tick]:-}" ]; then
    lines=$(tick_lines)
    if [ "$lines" -lt $((reps * seconds * 1000 / interval_ms / 2)) ]; then
        unset "trusted[preview-tick]"
        why[preview-tick]="only $lines ticks in $((reps * seconds)) s"
    fi
fi
if [ -n "${trusted[conky-console]:-}" ]; then
    lines=$(console_lines)
    if [ "$lines" -lt $((reps * seconds * 1000 / interval_ms / 2)) ]; then
        unset "trusted[conky-console]"
        why[conky-console]="only $lines lines in $((reps * seconds)) s"
    fi
fi

echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
trusted_list=""
for name in "${names[@]}"; do [ -n "${trusted[$name]:-}" ] && trusted_list+=" $name"; done
untrusted_list=""
for name in "${names[@]}"; do
    [ -z "${trusted[$name]:-}" ] && untrusted_list+="$name: ${why[$name]}; "
done

echo
awk -v trusted="$trusted_list" -v untrusted="$untrusted_list" -v reps="$reps" \
    -v seconds="$seconds" -v missing="$(printf '%s; ' "${missing[@]}")" '
function median(list, n,    i, j, t, a) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) {
        t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    lo = a[1]; hi = a[n]
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function cell(list, format,    m) {
    if (list == "") return "-"
    m = median(list)
    return sprintf(format " [" format "-" format "]", m, lo, hi)
}
BEGIN { split(trusted, t, " "); for (k in t) ok[t[k]] = 1 }
{ cpu[$1, $2] = $3; seen[$2] = 1 }
END {
    printf "CPU time in microseconds per second, median [min-max] over %d repetitions of %d s\n", reps, seconds
    printf "%-40s %24s\n", "process (with its children)", "us/s"
    split("preview-text preview-chart preview-idle preview-tick reads wake panel-sysstat panel-empty conky-x conky-console", order, " ")
    for (k = 1; k <= 10; k++) {
        name = order[k]; if (!(name in seen)) continue
        list = ""; for (r = 1; r <= reps; r++) list = list " " cpu[r, name]
        printf "%-40s %24s%s\n", name, cell(list, "%.0f"), (name in ok ? "" : "  (not trusted)")
    }

    # Shares: each host minus its own baseline, per repetition.
    split("text chart sysstat conky-x conky-console", shares, " ")
    # The baselines themselves, and what of each Nimbet share is beyond the
    # host reacting to any item that ticks.
    split("idle host reads floor", base, " ")
    blabel["idle"] = "preview, idle plug-in (its baseline)"
    blabel["host"] = "host reaction to a blank item ticking (tick - idle)"
    blabel["reads"] = "the three files read alone (reads - wake)"
    blabel["floor"] = "floor: host reaction + the reads"
    label["text-own"] = "Nimbet text mode beyond it (text - tick)"
    label["chart-own"] = "Nimbet chart mode beyond it (chart - tick)"
    label["text"] = "Nimbet, text mode (preview - idle plug-in)"
    label["chart"] = "Nimbet, chart mode (preview - idle plug-in)"
    label["sysstat"] = "LXQt sysstat cpu+mem+net (panel - empty)"
    label["conky-x"] = "conky, X window"
    label["conky-console"] = "conky, console"
    for (r = 1; r <= reps; r++) {
        if (ok["preview-text"] && ok["preview-idle"]) share["text", r] = cpu[r, "preview-text"] - cpu[r, "preview-idle"]
        if (ok["preview-chart"] && ok["preview-idle"]) share["chart", r] = cpu[r, "preview-chart"] - cpu[r, "preview-idle"]
        if (ok["panel-sysstat"] && ok["panel-empty"]) share["sysstat", r] = cpu[r, "panel-sysstat"] - cpu[r, "panel-empty"]
        if (ok["conky-x"]) share["conky-x", r] = cpu[r, "conky-x"]
        if (ok["conky-console"]) share["conky-console", r] = cpu[r, "conky-console"]
        if (ok["preview-idle"]) share["idle", r] = cpu[r, "preview-idle"]
        if (ok["preview-tick"] && ok["preview-idle"]) share["host", r] = cpu[r, "preview-tick"] - cpu[r, "preview-idle"]
        if (ok["preview-text"] && ok["preview-tick"]) share["text-own", r] = cpu[r, "preview-text"] - cpu[r, "preview-tick"]
        if (ok["preview-chart"] && ok["preview-tick"]) share["chart-own", r] = cpu[r, "preview-chart"] - cpu[r, "preview-tick"]
        if (ok["reads"] && ok["wake"]) share["reads", r] = cpu[r, "reads"] - cpu[r, "wake"]
        if (("host", r) in share && ("reads", r) in share) share["floor", r] = share["host", r] + share["reads", r]
    }
    printf "\n%-52s %12s\n", "baseline", "us/s"
    for (k = 1; k <= 4; k++) {
        s = base[k]; list = ""
        for (r = 1; r <= reps; r++) if ((s, r) in share) list = list " " share[s, r]
        printf "%-52s %12s\n", blabel[s], cell(list, "%.0f")
    }
    printf "\n%-44s %20s\n", "share", "us/s"
    for (k = 1; k <= 5; k++) {
        s = shares[k]; list = ""
        for (r = 1; r <= reps; r++) if ((s, r) in share) list = list " " share[s, r]
        printf "%-44s %20s\n", label[s], cell(list, "%.0f")
    }
    for (k = 1; k <= 2; k++) {
        s = shares[k] "-own"; list = ""
        for (r = 1; r <= reps; r++) if ((s, r) in share) list = list " " share[s, r]
        printf "%-44s %20s\n", label[s], cell(list, "%.0f")
    }
    printf "\n%-44s %20s %20s\n", "Nimbet share / peer share, per repetition", "text mode", "chart mode"
    for (k = 3; k <= 5; k++) {
        s = shares[k]
        for (m = 1; m <= 2; m++) {
            mode = shares[m]; ratios[m] = ""
            for (r = 1; r <= reps; r++)
                if (((mode, r) in share) && ((s, r) in share) && share[s, r] > 0)
                    ratios[m] = ratios[m] " " share[mode, r] / share[s, r]
        }
        printf "%-44s %20s %20s\n", label[s], cell(ratios[1], "%.2f"), cell(ratios[2], "%.2f")
        if (s == "sysstat") { ratio_sysstat[1] = ratios[1]; ratio_sysstat[2] = ratios[2] }
    }
    # The floor against the same peer: what any plug-in showing these figures
    # through the ticks of this host costs at the least.
    floorPerSysstat = ""
    for (r = 1; r <= reps; r++)
        if ((("floor", r) in share) && (("sysstat", r) in share) && share["sysstat", r] > 0)
            floorPerSysstat = floorPerSysstat " " share["floor", r] / share["sysstat", r]
    if (floorPerSysstat != "")
        printf "%-44s %20s\n", "floor / LXQt sysstat share", cell(floorPerSysstat, "%.2f")
    # Text mode against chart mode, per repetition.
    textPerChart = ""
    for (r = 1; r <= reps; r++)
        if ((("text", r) in share) && (("chart", r) in share) && share["chart", r] > 0)
            textPerChart = textPerChart " " share["text", r] / share["chart", r]
    printf "%-44s %20s\n", "Nimbet text mode / chart mode", cell(textPerChart, "%.2f")
    # What Nimbet aims at against the panel doing the same work.
    target["text"] = 0.7; target["chart"] = 0.55
    if (ratio_sysstat[1] != "" || ratio_sysstat[2] != "") printf "\n"
    for (m = 1; m <= 2; m++) {
        if (ratio_sysstat[m] == "") continue
        med = median(ratio_sysstat[m])
        printf "%-7s %s mode: %.2f x the LXQt sysstat share, target at most %.2f%s\n",
            (med <= target[shares[m]] ? "met" : "MISSED"), shares[m], med, target[shares[m]],
            (floorPerSysstat != "" && sprintf("%.2f", median(floorPerSysstat)) + 0 > target[shares[m]] \
                ? sprintf(" (below the floor of this host, %.2f)", median(floorPerSysstat)) : "")
    }
    if (textPerChart != "") {
        med = median(textPerChart)
        printf "%-7s text mode: %.2f x chart mode, target at most 1.50\n", (med <= 1.5 ? "met" : "MISSED"), med
    }
    if (untrusted != "") printf "\nleft out, no output seen: %s\n", untrusted
    if (missing != "; ") printf "not installed, left out: %s\n", missing
}' "$samples"
