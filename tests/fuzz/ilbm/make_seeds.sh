#!/bin/sh
# Remakes the fuzzer's seed corpus in tests/fuzz/ilbm/seeds: files written
# by kalido (through the replay program of a build), files made by
# netpbm's ppmtoilbm, and a few that nest the picture in other groups.
#   tests/fuzz/ilbm/make_seeds.sh [BUILD_DIR]      (default build/dev)
set -eu
cd "$(dirname "$0")/../../..
build=${1:-build/dev}
seeds=tests/fuzz/ilbm/seeds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$seeds"

"$build/tests/fuzz/ilbm/ilbm_replay" --write-seeds "$seeds"

# A small picture in n colours, and a mask for it.
picture() {  # width height colours
  {
    echo "P3 $1 $2 255"
    y=0
    while [ $y -lt $2 ]; do
      x=0
      while [ $x -lt $1 ]; do
        c=$(( (x / 3 + y) % $3 ))
        echo "$(( c * 37 % 256 )) $(( c * 91 % 256 )) $(( c * 53 % 256 ))"
        x=$((x + 1))
      done
      y=$((y + 1))
    done
  } > "$tmp/p.ppm"
}
mask() {  # width height
  { echo "P1 $1 $2"; i=0; while [ $i -lt $(($1 * $2)) ]; do echo $(( i % 3 != 0 )); i=$((i + 1)); done; } > "$tmp/m.pbm"
}

picture 19 7 2;   ppmtoilbm -fp 1 "$tmp/p.ppm" > "$seeds/NP1.LBM" 2>/dev/null
picture 19 7 4;   ppmtoilbm -fp 2 -nocompress "$tmp/p.ppm" > "$seeds/NP2RAW.LBM" 2>/dev/null
picture 33 5 16;  ppmtoilbm -fp 4 "$tmp/p.ppm" > "$seeds/NP4.LBM" 2>/dev/null
picture 33 5 16;  mask 33 5; ppmtoilbm -fp 4 -mmethod maskplane -maskfile "$tmp/m.pbm" "$tmp/p.ppm" > "$seeds/NP4MASK.LBM" 2>/dev/null
picture 17 4 40;  ppmtoilbm -mp 8 -fp 8 "$tmp/p.ppm" > "$seeds/NP8.LBM" 2>/dev/null
picture 17 4 40;  mask 17 4; ppmtoilbm -mp 8 -fp 8 -nocompress -mmethod maskplane -maskfile "$tmp/m.pbm" "$tmp/p.ppm" > "$seeds/NP8MASK.LBM" 2>/dev/null

# The same pictures inside a CAT and a LIST with a PROP.
be32() { n=$1; for s in 24 16 8 0; do printf "\\$(printf '%03o' $(( (n >> s) & 255 )))"; done; }
size() { wc -c < "$1" | tr -d ' '; }
f=$seeds/TANDYBR.LBM
{ printf 'CAT '; be32 $(( $(size "$f") + 4 )); printf 'ILBM'; cat "$f"; } > "$seeds/CAT.LBM"
{ printf 'PROP'; be32 18; printf 'ILBMCMAP'; be32 6; printf '\377\000\000\000\377\000'; } > "$tmp/prop"
{ printf 'LIST'; be32 $(( $(size "$tmp/prop") + $(size "$f") + 4 )); printf 'ILBM'; cat "$tmp/prop" "$f"; } > "$seeds/LIST.LBM"
