#!/bin/sh
# Remakes the converter fuzzer's seeds in tests/fuzz/kalconv/seeds: small
# PNGs of each kind netpbm writes (palette, grey, 16 bits, interlaced, a
# transparent colour, an alpha channel) and picture files kalconv makes
# of them.
#   tests/fuzz/kalconv/make_seeds.sh [BUILD_DIR]      (default build/dev)
set -eu
cd "$(dirname "$0")/../../.."
build=${1:-build/dev}
seeds=tests/fuzz/kalconv/seeds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$seeds"

# A small picture in n colours: width height colours maxval [alpha]
pam() {
  depth=3; type=RGB
  [ "${5:-}" = alpha ] && { depth=4; type=RGB_ALPHA; }
  {
    printf 'P7\nWIDTH %s\nHEIGHT %s\nDEPTH %s\nMAXVAL %s\nTUPLTYPE %s\nENDHDR\n' "$1" "$2" "$depth" "$4" "$type"
    y=0
    while [ $y -lt "$2" ]; do
      x=0
      while [ $x -lt "$1" ]; do
        c=$(( (x / 3 + y) % $3 ))
        set -- "$1" "$2" "$3" "$4" "${5:-}"
        for v in $(( c * 37 % 256 )) $(( c * 91 % 256 )) $(( c * 53 % 256 )); do
          [ "$4" -gt 255 ] && printf "\\$(printf %o $((v)))"
          printf "\\$(printf %o $v)"
        done
        [ "$depth" = 4 ] && printf "\\$(printf %o $(( (x + y) % 3 ? 255 : 0 )))"
        x=$((x + 1))
      done
      y=$((y + 1))
    done
  } > "$tmp/p.pam"
}

pam 19 7 4 255;        pnmtopng "$tmp/p.pam" > "$seeds/palette.png" 2>/dev/null
pam 19 7 16 255;       pnmtopng -interlace "$tmp/p.pam" > "$seeds/interlaced.png" 2>/dev/null
pam 11 5 3 65535;      pamtopng "$tmp/p.pam" > "$seeds/deep.png" 2>/dev/null
pam 13 6 4 255 alpha;  pamtopng "$tmp/p.pam" > "$seeds/alpha.png" 2>/dev/null
pam 13 6 2 255;        pnmtopng -transparent =rgb:00/00/00 "$tmp/p.pam" > "$seeds/keyed.png" 2>/dev/null
pam 9 4 2 255;         ppmtopgm "$tmp/p.pam" | pamtopng > "$seeds/grey.png" 2>/dev/null
pam 330 4 4 255;       pnmtopng "$tmp/p.pam" > "$seeds/wide.png" 2>/dev/null

"$build/kalconv" --mode c "$seeds/palette.png" "$seeds/CGA4.LBM"
"$build/kalconv" --mode t "$seeds/alpha.png" "$seeds/TANDYMSK.LBM"
"$build/kalconv" --mode h "$seeds/keyed.png" "$seeds/HERCMASK.LBM"
