# Sourced by scripts/test-windows.sh after WindowUnderWine.sh, on its display
# and with its helpers: Module > Port… of glyphora.exe lists the COM ports the
# system announces, and the window's arguments arrive whole in any script.
# The virtual module is made Wine's own COM5 (HKLM\Software\Wine\Ports, which
# Wine's mount manager reads when it starts and announces in
# HARDWARE\DEVICEMAP\SERIALCOMM, as a driver does on Windows). The window
# starts offline with a trace file named outside the ANSI code page; in the
# port dialog COM9 is typed into the field, then the keyboard's search for
# COM5's device (\\.\COM5, as the port opens it) in the list finds its row
# only when the list holds it, and Return connects to that row's port: the
# module gets the probe and the trace tells it. Everything waits for a state.

echo "-- Module > Port… lists the COM ports; the window's arguments in any script"
start_module
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$(readlink "$WINEPREFIX/dosdevices/com5")" /f \
    >>"$work/wine.log" 2>&1
restart_wine_server
before=$(stat -c %s "$work/received.bin")
trace="$work/Spur-é-日本.txt"
start_program --offline --trace "Z:$trace"
window="$(wait_for_window '^Glyphora V1\.0$' 60)"
check "the window starts offline" "yes" "$([ -n "$window" ] && echo yes)"
check "the trace named in any script is made under its name" "yes" \
    "$([ -f "$trace" ] && echo yes)"
dialog=""
if [ -n "$window" ]; then
    keys_to "$window" alt+m p
    dialog="$(wait_for_window '^Module port$' 30)"
fi
check "Module > Port… opens its dialog" "yes" "$([ -n "$dialog" ] && echo yes)"
if [ -n "$dialog" ]; then
    # Another port in the field (which has the focus, its text selected), then
    # back to the list, the row looked for by its device, and Return takes it.
    keys_to "$dialog" C O M 9
    xdotool key shift+Tab
    xdotool type --delay 20 '\\.\COM5'
    xdotool key Return
    for _ in $(seq 300); do
        [ "$(stat -c %s "$work/received.bin")" -gt "$before" ] && break
        sleep 0.1
    done
    check "the row of COM5 connects: the module gets the probe" "ee" \
        "$(tail -c +$((before + 1)) "$work/received.bin" | hex_of)"
    # The trace's lines of the open, the bytes sent and received, after their times.
    trace_lines() { grep -E '^[0-9.]+ (= open|>|<) ' "$trace" | cut -d' ' -f2- | head -n 3; }
    for _ in $(seq 100); do
        [ "$(trace_lines | wc -l)" -ge 3 ] && break
        sleep 0.1
    done
    check "the trace tells the open of COM5, the probe and its answer" '= open \\.\COM5|> EE|< EE' \
        "$(trace_lines | paste -sd '|')"
    keys_to "$window" alt+F4
fi
check_ended "closing"
stop_module
wine reg delete 'HKLM\Software\Wine\Ports' /v COM5 /f >>"$work/wine.log" 2>&1 || true
stop_display
