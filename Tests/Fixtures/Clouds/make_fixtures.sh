#!/bin/sh
# Writes the cloud mask fixtures with ImageMagick (Debian's imagemagick), so the mask reader is
# tried on files another program wrote. Run from this folder; the results are committed, so the
# build never needs ImageMagick.
set -eu
convert=${CONVERT:-/usr/bin/convert}
# 8-bit grey, 4 x 2: black, with white at column 1 of row 0 and grey 128 at column 2 of row 1.
$convert -size 4x2 xc:black -fill white -draw 'point 1,0' -fill 'gray(128)' -draw 'point 2,1' \
    -colorspace Gray -depth 8 -define dds:compression=none grey.dds
# RGBA, 4 x 2: (10, 20, 30) at half alpha, with opaque red at column 3 of row 1; with mip levels.
$convert -size 4x2 xc:'rgba(10,20,30,0.5)' -fill 'rgba(255,0,0,1)' -draw 'point 3,1' \
    -define dds:compression=none -define dds:mipmaps=2 rgba.dds
# The RGBA file cut inside its first level.
head -c 150 rgba.dds > truncated.dds
