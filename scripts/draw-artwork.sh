#!/usr/bin/env bash
# Redraws the committed artwork in ui/artwork with ImageMagick (apt-get install imagemagick
# fonts-dejavu-core). The results are committed; the build does not run this.
set -euo pipefail
cd "$(dirname "$0")/../ui/artwork"
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Application icon: a grey square in a black frame, a large black square at the upper left and a
# small one at the lower right, in the 16-colour palette.
convert -size 32x32 xc:black -fill '#C0C0C0' -draw 'rectangle 2,2 29,29' \
  -fill black -draw 'rectangle 5,5 17,17' -draw 'rectangle 22,22 26,26' \
  -define png:color-type=3 -colors 16 brontel-32.png
for size in 16 48 64 128 256; do
  convert brontel-32.png -filter point -resize "${size}x${size}" brontel-$size.png
done

# Help button picture, 61 x 22: a turquoise question mark, then the word Help in black.
convert -size 61x22 xc:none -font "$bold" \
  -fill '#00A0A0' -stroke '#006060' -strokewidth 0.6 -pointsize 20 -annotate +2+19 '?' \
  -stroke none -fill black -pointsize 13 -annotate +19+16 'Help' help-button.png

# The same for the Windows front-end's resources: an icon file and a bitmap on the button face.
convert brontel-16.png brontel-32.png brontel-48.png brontel-256.png brontel.ico
convert help-button.png -background '#F0F0F0' -alpha remove -alpha off -type TrueColor \
  BMP3:help-button.bmp
