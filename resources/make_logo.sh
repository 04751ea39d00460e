#!/usr/bin/env bash
# Redraws the product mark VintrelZADUVSmall.png (100 x 100, shown at 50 x 50 points):
# a white "Z" on a rounded navy square above four process-colour dots.
set -euo pipefail
cd "$(dirname "$0")"
gm convert -size 100x100 xc:none \
  -fill '#1f3a5f' -draw 'roundrectangle 4,4 95,95 16,16' \
  -fill white -draw 'polygon 24,22 76,22 76,33 41,68 76,68 76,79 24,79 24,68 59,33 24,33' \
  -fill '#00aeef' -draw 'circle 31,88 34,88' -fill '#ec008c' -draw 'circle 44,88 47,88' \
  -fill '#fff200' -draw 'circle 57,88 60,88' -fill '#ffffff' -draw 'circle 70,88 73,88' \
  PNG32:VintrelZADUVSmall.png
