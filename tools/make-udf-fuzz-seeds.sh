#!/usr/bin/env bash
# Makes the seed images of the UDF reader's fuzz target (fuzz/corpus/fuzz_udf_reader): UDF images
# of a small tree made by kiln-mkiso (build it first) and empty volumes made by mkudffs, each kept
# as its non-zero blocks only, in the record form the fuzz target reads.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tool=${KILN_MKISO:-$root/build/bin/kiln-mkiso}
out="$root/fuzz/corpus/fuzz_udf_reader"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree="$work/tree"
mkdir -p "$tree/Sub Dir/Deeper"
printf 'hello\n' > "$tree/readme.txt"
head -c 5000 /dev/zero | tr '\0' 'x' > "$tree/Sub Dir/five thousand.txt"
: > "$tree/Sub Dir/Deeper/empty"

# Non-zero 2048-byte blocks as records: a 2-byte little-endian block number, then the block.
records() {
  python3 - "$1" "$out/$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
with open(sys.argv[2], 'wb') as out:
    for i in range(0, len(data), 2048):
        block = data[i:i + 2048]
        if block.strip(b'\0') and i // 2048 < 4096:
            out.write(struct.pack('<H', i // 2048) + block.ljust(2048, b'\0'))
PY
}
mkdir -p "$out"
"$tool" --udf-only --udf 1.02 "$tree" "$work/u102.iso" >/dev/null && records "$work/u102.iso" kiln-udf102
"$tool" --udf 2.01 "$tree" "$work/b201.iso" >/dev/null && records "$work/b201.iso" kiln-bridge201
"$tool" --udf-only --udf 2.50 "$tree" "$work/u250.iso" >/dev/null && records "$work/u250.iso" kiln-udf250
truncate -s 4M "$work/mk.udf"
mkudffs --media-type=hd --udfrev=2.01 --blocksize=2048 "$work/mk.udf" >/dev/null && records "$work/mk.udf" mkudffs-201
ls -l "$out"
