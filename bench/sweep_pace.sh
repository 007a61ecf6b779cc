#!/bin/bash
# Seconds per point of a batch sweep (Sample Time 1 s) on each control path against the station
# simulator: Kenwood direct, Hamlib direct (TS-2000 backend on the simulated radio), Hamlib
# through a real rigctld, and QEL through the broker on a session bus of its own.
#
#   bench/sweep_pace.sh [BIN_DIR] [PATH...]    # BIN_DIR defaults to build/bin
#                                              # PATH: kenwood hamlib rigctld qel (default all)
#   POINTS=8 REPEAT=2 bench/sweep_pace.sh
#
# Each path sweeps POINTS points and then 2 points; "per point" is the difference divided by
# the points between them, so start-up, opening the path and the read-back at the end drop out.
# "whole/pt" is the long sweep's whole time divided by its points.
set -u

bin=$(cd "${1:-build/bin}" 2>/dev/null && pwd) || { echo "no build folder: ${1:-build/bin}" >&2; exit 2; }
shift $(($# > 0 ? 1 : 0))
paths=("$@")
[ ${#paths[@]} -gt 0 ] || paths=(kenwood hamlib rigctld qel)
points=${POINTS:-8}
repeat=${REPEAT:-1}
self=$(realpath "$0")

for program in tarvoplot stationsim; do
    [ -x "$bin/$program" ] || { echo "$bin/$program is missing" >&2; exit 2; }
done

now() { date +%s.%N; }

write_config() { # dir control-program extra-lines
    printf 'ComPort=1\r\nHeight=8780\r\nmnuNormal=True\r\nmnuDiag=False\r\nListIndex=2\r\nListIndex=0\r\nSign=0\r\nSpline=0\r\nSample=0\r\nCTRL=%s\r\nRigBaudRate=9600\r\nRigComPort=Com02\r\nBandEdgeCorrection=0\r\nVersion=0\r\n%b' \
        "$2" "$3" >"$1/config.ini"
}

# Starts the simulator in the background for dir; waits until it has announced its radio.
start_simulator() { # dir options...
    local dir=$1
    shift
    "$bin/stationsim" --config-dir "$dir" "$@" >"$dir/sim.log" 2>&1 &
    sim_pid=$!
    for _ in $(seq 100); do
        grep -q 'radio:' "$dir/sim.log" && return 0
        sleep 0.1
    done
    echo "stationsim did not start: $(cat "$dir/sim.log")" >&2
    return 1
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Seconds one batch sweep of n points takes; fails on a non-zero exit.
sweep_seconds() { # dir n
    local start stop t0
    start=14.000
    stop=$(awk -v n="$2" 'BEGIN { printf "%.3f", 14.0 + 0.05 * (n - 1) }')
    t0=$(now)
    if ! "$bin/tarvoplot" --sweep --csv "$1/pace.csv" --start $start --stop "$stop" --step 50 \
        --config-dir "$1" >"$1/out.log" 2>&1; then
        echo "sweep failed: $(cat "$1/out.log")" >&2
        return 1
    fi
    awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
}

# Prepares the station for one path in dir, runs the sweeps and prints the figures.
measure() { # path
    local path=$1 dir sim_pid rigctld_pid=""
    dir=$(mktemp -d)
    case $path in
    kenwood)
        start_simulator "$dir" --no-dde --no-broker || return 1
        write_config "$dir" Kenwood "" ;;
    hamlib)
        start_simulator "$dir" --no-dde --no-broker || return 1
        write_config "$dir" Hamlib 'HamlibRig=2014\r\nHamlibPort=Com02\r\n' ;;
    rigctld)
        command -v rigctld >/dev/null || { echo "rigctld: not installed" >&2; return 1; }
        start_simulator "$dir" --no-dde --no-broker || return 1
        local port
        port=$(free_port)
        rigctld -m 2014 -r "$dir/ports/com2" -s 9600 -P RIG -T 127.0.0.1 -t "$port" \
            >"$dir/rigctld.log" 2>&1 &
        rigctld_pid=$!
        for _ in $(seq 50); do
            (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break
            sleep 0.1
        done
        # rigctld wants a moment after a client leaves before the next one connects.
        sleep 0.3
        write_config "$dir" Hamlib "HamlibRig=2\\r\\nHamlibPort=127.0.0.1:$port\\r\\n" ;;
    qel)
        # The simulator is the broker's rig-control party.
        start_simulator "$dir" --no-dde || return 1
        write_config "$dir" QEL "" ;;
    *)
        echo "unknown path $path" >&2
        return 1 ;;
    esac
    local r long short
    for r in $(seq "$repeat"); do
        long=$(sweep_seconds "$dir" "$points") || break
        short=$(sweep_seconds "$dir" 2) || break
        awk -v p="$path" -v n="$points" -v l="$long" -v s="$short" 'BEGIN {
            printf "%-8s %2d pts %7.2f s   2 pts %6.2f s   per point %5.3f s   whole/pt %5.3f s\n",
                   p, n, l, s, (l - s) / (n - 2), l / n }'
    done
    [ -n "$rigctld_pid" ] && kill "$rigctld_pid" && wait "$rigctld_pid" 2>/dev/null
    kill "$sim_pid" && wait "$sim_pid" 2>/dev/null
    rm -rf "$dir"
}

if [ "${TARVO_PACE_ON_BUS:-}" = 1 ]; then
    measure "${paths[0]}"
    exit
fi
for path in "${paths[@]}"; do
    if [ "$path" = qel ]; then
        conf="$bin/../dbus-1/qelbridge-session.conf"
        [ -f "$conf" ] || { echo "qel: no $conf" >&2; continue; }
        TARVO_PACE_ON_BUS=1 POINTS=$points REPEAT=$repeat \
            dbus-run-session --config-file="$conf" -- "$self" "$bin" qel
    else
        measure "$path"
    fi
done
