# Sourced by the side-by-side scripts: the wall time of one run of a command,
# and the median of numbers read one a line.

# Seconds of wall time of one run of the command, its output dropped.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}
median() { sort -n | awk '{ a[NR] = $1 } END { printf "%.3f", a[int((NR + 1) / 2)] }'; }
