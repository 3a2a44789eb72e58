#!/usr/bin/env bash
# Side by side with Pillow, the library a script writer would pick for the
# same work: every picture fitted into 128 x 64 on white and Floyd-Steinberg
# to one bit. Glyphora is one call of glyphora-cli import over all the files;
# Pillow is one python3 process that opens each file, shrinks it with
# thumbnail((128, 64)) (which lets a JPEG decode at a reduced scale), pastes
# it centred on a white page and converts it with convert("1").
#
# Batches: 100 PNG and 100 JPEG pictures of 1920 x 1080 (ten photo-like
# pictures, ten copies each), RUNS runs of each side taking turns (default
# 3), the median wall times and their ratio. Large photos: 12000 x 8000 and
# 10000 x 6500, JPEG and PNG, one run each side under /usr/bin/time -v for
# the wall time and the peak memory (maximum resident set). The pictures are
# made once by Pillow in a scratch folder (kept with KEEP=1, or reused from
# WORK=folder).
#
# Usage: bench/compare-pillow.sh   (BUILD_DIR=build, RUNS=3, CPUS=0,1 runs
#        both sides under taskset -c 0,1; LARGE=0 leaves the large photos out)
# Needs python3-pil (bash scripts/install-deps.sh bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
runs="${RUNS:-3}"
cli="$(realpath "$build/cli/glyphora-cli")"
python=/usr/bin/python3
[ -x "$cli" ] || { echo "Build first: $cli is missing." >&2; exit 1; }
"$python" -c "import PIL" 2>/dev/null ||
    { echo "Pillow is missing: bash scripts/install-deps.sh bench" >&2; exit 1; }
pin=()
[ -z "${CPUS:-}" ] || pin=(taskset -c "$CPUS")

work="${WORK:-$(mktemp -d)}"
[ -n "${KEEP:-}${WORK:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work"

# Photo-like pictures: smooth colour fields from a small random picture,
# with detail and grain, as cameras give them.
"$python" - "$work" "${LARGE:-1}" <<'PY'
import os, sys
from PIL import Image, ImageChops
work, large = sys.argv[1], sys.argv[2] == "1"

def photo(width, height, seed):
    channels = []
    for c in range(3):
        small = Image.effect_noise((max(8, width // 64), max(8, height // 64)), 60 + 10 * seed + c)
        channels.append(small.resize((width, height), Image.BICUBIC))
    picture = Image.merge("RGB", channels)
    grain = Image.effect_noise((width, height), 12).convert("RGB")
    return ImageChops.add(picture, grain, 1.0, -128)

batch = os.path.join(work, "batch")
if not os.path.isdir(batch):
    os.makedirs(batch)
    for seed in range(10):
        picture = photo(1920, 1080, seed)
        picture.save(os.path.join(batch, f"p{seed}-0.png"))
        picture.save(os.path.join(batch, f"p{seed}-0.jpg"), quality=90)
        for copy in range(1, 10):
            for kind in ("png", "jpg"):
                with open(os.path.join(batch, f"p{seed}-0.{kind}"), "rb") as f:
                    data = f.read()
                with open(os.path.join(batch, f"p{seed}-{copy}.{kind}"), "wb") as f:
                    f.write(data)
for width, height in ((12000, 8000), (10000, 6500)) if large else ():
    name = os.path.join(work, f"photo-{width}x{height}")
    if not os.path.exists(name + ".png"):
        picture = photo(width, height, 3)
        picture.save(name + ".jpg", quality=90)
        picture.save(name + ".png", compress_level=6)
PY

cat >"$work/pillow_pages.py" <<'PY'
import sys
from PIL import Image
out = open(sys.argv[1], "wb")
for name in sys.argv[2:]:
    with Image.open(name) as picture:
        picture.thumbnail((128, 64))
        page = Image.new("RGB", (128, 64), "white")
        page.paste(picture.convert("RGB"), ((128 - picture.width) // 2, (64 - picture.height) // 2))
        out.write(page.convert("1").tobytes())
PY

source bench/wall-times.sh

echo "Machine: $(nproc) processors${CPUS:+, run on processors $CPUS}; load: $(uptime | sed 's/.*load average: //')"
for kind in png jpg; do
    files=("$work"/batch/*."$kind")
    glyphora=()
    pillow=()
    for _ in $(seq "$runs"); do
        glyphora+=("$(seconds "${pin[@]}" "$cli" import "${files[@]}" --dither floyd-steinberg \
            -o "$work/glyphora.bin")")
        pillow+=("$(seconds "${pin[@]}" "$python" "$work/pillow_pages.py" "$work/pillow.bin" \
            "${files[@]}")")
    done
    [ "$(stat -c %s "$work/glyphora.bin")" -eq $((100 * 1024)) ] || { echo "wrong output" >&2; exit 1; }
    g="$(printf '%s\n' "${glyphora[@]}" | median)"
    p="$(printf '%s\n' "${pillow[@]}" | median)"
    echo "100 ${kind^^} 1920 x 1080: glyphora-cli ${g} s, Pillow ${p} s," \
        "glyphora / Pillow $(awk -v g="$g" -v p="$p" 'BEGIN { printf "%.2f", g / p }')" \
        "(runs: ${glyphora[*]} / ${pillow[*]})"
done

# Wall seconds and peak megabytes of one command.
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "${pin[@]}" "$@" >/dev/null 2>"$work/err.txt" ||
        { echo "failed: $* ($(cat "$work/err.txt"))" >&2; return 1; }
    awk '{ printf "%.2f s, %d MB", $1, $2 / 1024 }' "$work/time.txt"
}
for photo in "$work"/photo-*.jpg "$work"/photo-*.png; do
    [ -e "$photo" ] || continue
    echo "$(basename "$photo") ($(du -m "$photo" | cut -f1) MB):" \
        "glyphora-cli $(measure "$cli" import "$photo" --dither floyd-steinberg -o "$work/one.bin")," \
        "Pillow $(measure "$python" "$work/pillow_pages.py" "$work/one.bin" "$photo")"
done
