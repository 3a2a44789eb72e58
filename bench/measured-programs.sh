# Sourced by the measurement scripts, from the repository's root: the
# command-line tool and the virtual module of the build in BUILD_DIR (default
# build), which must have been built, and the picture the scripts burn.
build="${BUILD_DIR:-build}"
cli="$build/cli/glyphora-cli"
sim="$build/sim/glyphora-module-sim"
picture="tests/data/sample-128x64.bmp"
for program in "$cli" "$sim"; do
    [ -x "$program" ] || { echo "Build first: $program is missing." >&2; exit 1; }
done

# Starts glyphora-module-sim with the arguments given and sets device to the
# device it serves; stop_sim ends it (the scripts call it on exit).
simPid=""
simOutput=""
start_sim() {
    simOutput="$(mktemp)"
    "$sim" "$@" >"$simOutput" &
    simPid=$!
    for _ in $(seq 50); do
        [ -s "$simOutput" ] && break
        sleep 0.1
    done
    device="$(head -n 1 "$simOutput")"
    [ -n "$device" ] || { echo "glyphora-module-sim printed no device." >&2; exit 1; }
}
stop_sim() {
    [ -n "$simPid" ] && kill "$simPid" 2>/dev/null
    [ -n "$simOutput" ] && rm -f "$simOutput"
    return 0
}
