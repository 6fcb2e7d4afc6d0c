#!/usr/bin/env python3
"""Prints the chunk tree of a chunk file, read straight from the documented byte layout.

usage: dump_chunks.py FILE [CONTAINER_ID ...]

The header gives "magic=<magic> content=<size>"; each chunk one line "<indent><id> <size>"
followed by its payload in hex, or, for the ids named as containers, its sub-chunks one
level deeper. Trailing bytes of fewer than 12 are shown as "trailing <n>". Anything that
does not fit the layout ends the program with status 1.
"""
import struct
import sys


def fail(message):
    print("error: " + message)
    sys.exit(1)


def walk(data, start, end, containers, depth, out):
    pos = start
    while end - pos >= 12:
        cid = data[pos:pos + 4].decode("latin-1")
        (size,) = struct.unpack_from("<Q", data, pos + 4)
        payload = pos + 12
        if size > end - payload:
            fail("chunk %r at %d claims %d bytes, %d remain" % (cid, pos, size, end - payload))
        indent = "  " * depth
        if cid in containers:
            out.append("%s%s %d" % (indent, cid, size))
            walk(data, payload, payload + size, containers, depth + 1, out)
        else:
            out.append("%s%s %d %s" % (indent, cid, size, data[payload:payload + size].hex()))
        pos = payload + size
    if pos < end:
        out.append("%strailing %d" % ("  " * depth, end - pos))


def main():
    if len(sys.argv) < 2:
        fail("usage: dump_chunks.py FILE [CONTAINER_ID ...]")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if len(data) < 16:
        fail("file of %d bytes has no header" % len(data))
    magic = data[:8].rstrip(b"\0").decode("latin-1")
    (content,) = struct.unpack_from("<Q", data, 8)
    if content != len(data) - 16:
        fail("content size %d, but %d bytes follow the header" % (content, len(data) - 16))
    out = ["magic=%s content=%d" % (magic, content)]
    walk(data, 16, 16 + content, set(sys.argv[2:]), 0, out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
