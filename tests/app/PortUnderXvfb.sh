#!/usr/bin/env bash
# The Module menu in the real window under Xvfb, with the X keyboard: started
# without a module, Module > Port… takes a path typed in its field (a link to
# a glyphora-module-sim's pseudo-terminal, as /dev/serial/by-id links to an
# adapter) and connects; the module is stopped and another started behind the
# same link, and Module > Reconnect finds it; the next start without --port
# opens the port chosen. Each step waits for the probe the module receives.
# Usage: PortUnderXvfb.sh PATH/TO/glyphora PATH/TO/glyphora-module-sim.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
program="$1"
sim="$2"
source "$(dirname "$0")/XvfbWindow.sh"
export XDG_DATA_HOME="$work/data"
link="$work/module"
probe="ee"

fail() {
    echo "FAIL: $*"
    exit 1
}
sim_pid=""
trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null; cleanup' EXIT
# Starts a virtual module that logs what it receives to $1, behind the link.
start_module() {
    : >"$work/sim.out"
    "$sim" --received "$1" >"$work/sim.out" 2>&1 &
    sim_pid=$!
    sim_started() { [ -s "$work/sim.out" ]; }
    wait_until sim_started || fail "glyphora-module-sim printed no device"
    ln -sfn "$(head -n 1 "$work/sim.out")" "$link"
}
stop_module() {
    kill "$sim_pid"
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=""
}
# The probes the module logging to $1 has received.
probes() { od -An -v -tx1 "$1" 2>/dev/null | tr -s ' \n' '\n' | grep -c "^$probe$" || true; }
probes_are() { [ "$(probes "$1")" = "$2" ]; }
wait_probes() { # file count what
    wait_until probes_are "$1" "$2" || fail "$3: the module received $(probes "$1") probes, not $2"
}
module_item() { # the key of the item in the Module menu
    focus_window "$window"
    xdotool key alt+m "$1"
}

start_module "$work/first.bin"
start_window --offline
module_item p
dialog="$(wait_for_window '^Module port$')"
[ -n "$dialog" ] || fail "Module > Port… opened no dialog"
focus_window "$dialog"
# The field holds the device, selected: typing replaces it.
xdotool type --delay 10 "$link"
xdotool key Return
wait_window_gone "$dialog" "the port dialog"
wait_probes "$work/first.bin" 1 "Connect in the port dialog"
settings="$XDG_CONFIG_HOME/glyphora/glyphora.conf"
remembered() { grep -qxF "port=$link" "$settings" 2>/dev/null; }
wait_until remembered || fail "the port chosen is not in $settings"
import -window root "$work/connected.png"

# The module goes away; another comes back behind the same name.
stop_module
start_module "$work/second.bin"
module_item r
wait_probes "$work/second.bin" 1 "Module > Reconnect"

# The next start without --port opens the remembered port.
# The probe reaches the module before the Reconnect has ended; Quit while it
# runs asks whether to stop it, and that is answered No until it has ended.
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
quit_when_idle() {
    ended && return 0
    local question
    question="$(xdotool search --onlyvisible --name '^Glyphora$' 2>/dev/null | head -n1 || true)"
    if [ -n "$question" ]; then
        focus_window "$question" && xdotool key Escape
    else
        focus_window "$window" && xdotool key ctrl+q
    fi
    return 1
}
wait_until quit_when_idle || fail "File > Quit did not end the program"
start_window
wait_probes "$work/second.bin" 2 "the start on the remembered port"
grep -q "Open Com port failed" "$work/app.log" && fail "the start did not open $link"

echo "Module > Port… connects a typed device and remembers it; Reconnect finds the module back."
