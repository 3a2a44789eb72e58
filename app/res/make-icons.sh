#!/usr/bin/env bash
# Renders the window icons from their drawings (needs ImageMagick). The PNG
# files are committed; run this after changing an SVG.
set -euo pipefail
cd "$(dirname "$0")"
for s in 16 24 32 48 256; do
    convert -background none -density $((s * 3)) icon128.svg -resize ${s}x${s} PNG32:icon128-$s.png
done
for s in 16 24 32 48; do
    convert -background none -density $((s * 12)) icon129.svg -resize ${s}x${s} PNG32:icon129-$s.png
done
