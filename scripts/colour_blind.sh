#!/bin/bash
# Simulates red-green colour blindness on pictures: for each PNG given, writes NAME-deutan.png
# and NAME-protan.png beside it (or into OUT_DIR), and NAME-cvd.png with the three side by side.
# Uses the Machado, Oliveira and Fernandes (2009) matrices at full severity, applied in linear
# RGB through ImageMagick's -color-matrix.
# usage: scripts/colour_blind.sh [-o OUT_DIR] FILE.png...
set -euo pipefail
command -v convert >/dev/null || { echo "needs ImageMagick: apt-get install imagemagick" >&2; exit 1; }
out=""
if [ "${1:-}" = "-o" ]; then out=$2; shift 2; mkdir -p "$out"; fi
deutan="0.367322 0.860646 -0.227968  0.280085 0.672501 0.047413  -0.011820 0.042940 0.968881"
protan="0.152286 1.052583 -0.204868  0.114503 0.786281 0.099216  -0.003882 -0.048116 1.051998"
for file in "$@"; do
    base=$(basename "$file" .png)
    dir=${out:-$(dirname "$file")}
    for kind in deutan protan; do
        matrix=${!kind}
        convert "$file" -colorspace RGB -color-matrix "$matrix" -colorspace sRGB "$dir/$base-$kind.png"
    done
    convert "$file" "$dir/$base-deutan.png" "$dir/$base-protan.png" +append "$dir/$base-cvd.png"
done
