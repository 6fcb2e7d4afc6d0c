#!/usr/bin/env bash
# Makes the seed images of the ISO reader's fuzz target (fuzz/corpus/fuzz_iso_reader) with
# genisoimage and xorriso. Each seed is an image without its 32 KiB system area.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/fuzz/corpus/fuzz_iso_reader"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree="$work/tree"
mkdir -p "$tree/Sub Dir/Deeper" "$tree/boot"
printf 'hello\n' > "$tree/readme.txt"
printf 'a file with a long Joliet name\n' > "$tree/Sub Dir/A long name for a file in Joliet.text"
: > "$tree/Sub Dir/Deeper/empty"
printf 'boot' > "$tree/boot/boot.img"

# Leaves out the system area and the zeros at the end, which the fuzz target puts back.
strip() {
  python3 -c 'import sys; d=open(sys.argv[1],"rb").read()[32768:]; open(sys.argv[2],"wb").write(d.rstrip(b"\0"))' \
    "$1" "$out/$2"
}
mkdir -p "$out"
genisoimage -quiet -no-pad -J -joliet-long -o "$work/j.iso" "$tree" && strip "$work/j.iso" genisoimage-joliet
genisoimage -quiet -no-pad -XA -o "$work/xa.iso" "$tree" && strip "$work/xa.iso" genisoimage-xa
xorriso -as mkisofs -quiet -no-pad -J -b boot/boot.img -c boot/boot.cat -no-emul-boot -boot-load-size 4 \
  -o "$work/boot.iso" "$tree" 2>/dev/null && strip "$work/boot.iso" xorriso-eltorito
ls -l "$out"
