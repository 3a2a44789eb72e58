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
