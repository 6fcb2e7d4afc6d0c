#!/usr/bin/env python3
"""Compares two files that may be sparse without reading their holes.

  sparse_cmp.py A B    exit 0 when equal, 1 when they differ

Bytes outside the data extents of both files are holes in both, and read as zeros; only the union
of the extents the kernel reports (SEEK_DATA / SEEK_HOLE) is read and compared.
"""
import os
import sys


def extents(fd, size):
    out, pos = [], 0
    while pos < size:
        try:
            start = os.lseek(fd, pos, os.SEEK_DATA)
        except OSError:
            break
        end = os.lseek(fd, start, os.SEEK_HOLE)
        out.append((start, end))
        pos = end
    return out


def main(a, b):
    fa, fb = os.open(a, os.O_RDONLY), os.open(b, os.O_RDONLY)
    size = os.fstat(fa).st_size
    if os.fstat(fb).st_size != size:
        print("sizes differ")
        return 1
    for start, end in extents(fa, size) + extents(fb, size):
        pos = start
        while pos < end:
            n = min(1 << 20, end - pos)
            if os.pread(fa, n, pos) != os.pread(fb, n, pos):
                print("differ in %d..%d" % (pos, pos + n))
                return 1
            pos += n
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
