#!/bin/sh
# Writes the DDS fixtures of the texture tests with ImageMagick (Debian's imagemagick), so the
# texture reader is tried on files that another program wrote. Run from this folder; the
# results are committed, so the build never needs ImageMagick.
set -eu
convert=${CONVERT:-/usr/bin/convert}
# 16 x 8, a gradient with transparency, so every format has something to keep.
src="-size 16x8 gradient:red-blue -alpha set -channel A -evaluate set 50% +channel"
$convert $src -define dds:compression=none -define dds:mipmaps=0 uncompressed.dds
$convert $src -define dds:compression=none -define dds:mipmaps=4 uncompressed-mips.dds
$convert $src -define dds:compression=dxt1 -define dds:mipmaps=4 dxt1-mips.dds
$convert $src -define dds:compression=dxt1 -define dds:mipmaps=0 dxt1.dds
$convert $src -define dds:compression=dxt5 -define dds:mipmaps=0 dxt5.dds
$convert $src -define dds:compression=dxt5 -define dds:mipmaps=4 dxt5-mips.dds
# The DXT5 file with its last level's bytes cut off.
size=$(wc -c < dxt5-mips.dds)
head -c $((size - 8)) dxt5-mips.dds > truncated.dds
