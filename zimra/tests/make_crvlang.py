#!/usr/bin/env python3
"""Writes a language file (".crvlang", magic "URESFILE") from a JSON description on standard input.

usage: make_crvlang.py OUT < description.json
       make_crvlang.py FOLDER < {"files": {"NAME": description, ...}}

The description is {"magic": "URESFILE" (default), "chunks": [CHUNK, ...]}, where a CHUNK is
{"id": "lang", "items": [ITEM, ...]} for a chunk of values or {"id": "STMP", "chunks": [...]}
for a chunk of sub-chunks, and an ITEM is one of
  {"text": "..."}   a text: count n = UTF-16 units + 1, the units little-endian, then a 0 unit
  {"text": null}    a missing text: count 0
  {"u32": N}        an unsigned 32-bit little-endian integer
  {"hex": "..."}    raw bytes
  {"entries": [[key, text, second, third], ...]}   a string-table count and its entries
The file is laid out as the format describes it: an 8-byte magic padded with zeros, the
64-bit content size, then chunks of a 4-byte id, a 64-bit payload size and the payload.
"""
import json
import os
import struct
import sys


def text(value):
    if value is None:
        return struct.pack("<I", 0)
    units = value.encode("utf-16-le")
    return struct.pack("<I", len(units) // 2 + 1) + units + b"\0\0"


def item(spec):
    if "text" in spec:
        return text(spec["text"])
    if "u32" in spec:
        return struct.pack("<I", spec["u32"])
    if "hex" in spec:
        return bytes.fromhex(spec["hex"])
    if "entries" in spec:
        out = struct.pack("<I", len(spec["entries"]))
        for number, entry in enumerate(spec["entries"]):
            out += struct.pack("<I", number) + b"".join(text(t) for t in entry)
        return out
    raise ValueError("unknown item %r" % spec)


def chunk(spec):
    cid = spec["id"].encode("ascii")
    if len(cid) != 4:
        raise ValueError("chunk id %r is not 4 characters" % spec["id"])
    if "chunks" in spec:
        payload = b"".join(chunk(c) for c in spec["chunks"])
    else:
        payload = b"".join(item(i) for i in spec.get("items", []))
    return cid + struct.pack("<Q", len(payload)) + payload


def write(path, description):
    content = b"".join(chunk(c) for c in description.get("chunks", []))
    magic = description.get("magic", "URESFILE").encode("ascii")[:8].ljust(8, b"\0")
    with open(path, "wb") as f:
        f.write(magic + struct.pack("<Q", len(content)) + content)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_crvlang.py OUT < description.json")
    description = json.load(sys.stdin)
    if "files" in description:
        for name, one in description["files"].items():
            write(os.path.join(sys.argv[1], name), one)
    else:
        write(sys.argv[1], description)


if __name__ == "__main__":
    main()
