#!/usr/bin/env bash
# Contact sheets of the built images, for looking at the art: one sheet of the base size and one of
# "@2x", each picture labelled with its name on a mid-tone backdrop so white (tintable) art shows.
# Usage: contact_sheet.sh RESOURCE_DIR OUT_DIR
set -euo pipefail
res=${1:?resource directory}
out=${2:?output directory}
mkdir -p "$out"
for variant in base 2x; do
  if [ "$variant" = base ]; then
    mapfile -t files < <(find "$res/Images" -name '*.png' ! -name '*@2x.png' ! -name '*@4x.png' | sort)
    tile=110
  else
    mapfile -t files < <(find "$res/Images" -name '*@2x.png' | sort)
    tile=220
  fi
  # wide pictures get a sheet of their own so the small ones stay legible
  small=() wide=()
  for f in "${files[@]}"; do
    w=$(identify -format '%w' "$f")
    limit=$([ "$variant" = base ] && echo 240 || echo 480)
    if [ "$w" -gt "$limit" ]; then wide+=("$f"); else small+=("$f"); fi
  done
  montage -label '%t' -font DejaVu-Sans -pointsize 10 -background '#8fa3b3' -fill white \
    -geometry "${tile}x${tile}>+6+6" -tile 10x "${small[@]}" "$out/sheet-$variant.png"
  montage -label '%t' -font DejaVu-Sans -pointsize 12 -background '#8fa3b3' -fill white \
    -geometry "+8+8" -tile 2x "${wide[@]}" "$out/sheet-$variant-wide.png"
done
echo "contact sheets in $out"
