#!/bin/sh
# Writes the glyph page of the font fixture with ImageMagick (Debian's imagemagick). Run from
# this folder; the result is committed, so the build never needs ImageMagick.
set -eu
convert=${CONVERT:-/usr/bin/convert}
# 64 x 32, as Small.fnt's "common" line says: white glyph boxes on transparency.
$convert -size 64x32 xc:none -fill white -draw "rectangle 0,0 47,15" \
    -define dds:compression=none -define dds:mipmaps=0 Small_0.dds
