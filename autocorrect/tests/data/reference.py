#!/usr/bin/env python3
"""Independent NumPy reference for the auto-correction tests.

usage: reference.py OP WIDTH HEIGHT IN.rgb OUT.rgb
Reads interleaved 8-bit RGB, applies OP and writes the result; OP "quartiles" prints the 25/50/75 % quartiles of
R, G, B and the luminance instead. Products of a byte and a weight are single precision and truncated toward zero
before they are summed, as the engine documents its filters.
"""
import sys
import numpy as np

f32 = np.float32


def trunc_weighted(values, weight):
    return np.trunc(values.astype(f32) * f32(weight)).astype(np.int64)


def convolve(img, kernel):
    """2-D kernel; kernel[r][c] weighs the neighbour r - M//2 columns and c - R//2 rows away, edges repeated."""
    kernel = np.asarray(kernel, dtype=f32)
    rows, cols = kernel.shape
    h, w, _ = img.shape
    padded = np.pad(img.astype(np.int64), ((rows, rows), (cols, cols), (0, 0)), mode="edge")
    out = np.zeros(img.shape, dtype=np.int64)
    for r in range(cols):
        for c in range(rows):
            dx, dy = r - cols // 2, c - rows // 2
            window = padded[rows + dy:rows + dy + h, cols + dx:cols + dx + w]
            out += trunc_weighted(window, kernel[r][c])
    return np.clip(out, 0, 255).astype(np.uint8)


def separable(img, taps):
    taps = [f32(t) for t in taps]
    n, half = len(taps), len(taps) // 2
    h, w, _ = img.shape
    padded = np.pad(img.astype(np.int64), ((0, 0), (n, n), (0, 0)), mode="edge")
    mid = sum(trunc_weighted(padded[:, n + k - half:n + k - half + w], taps[k]) for k in range(n))
    padded = np.pad(mid, ((n, n), (0, 0), (0, 0)), mode="edge")
    out = sum(trunc_weighted(padded[n + k - half:n + k - half + h], taps[k]) for k in range(n))
    return np.clip(out, 0, 255).astype(np.uint8)


def unsharp(img):
    k = np.array([[1, 4, 6, 4, 1], [4, 16, 24, 16, 4], [6, 24, -476, 24, 6], [4, 16, 24, 16, 4], [1, 4, 6, 4, 1]],
                 dtype=f32) * f32(-0.00390625)
    return convolve(img, k)


def gray_world(img, check):
    means = []
    for c in range(3):
        hist = np.bincount(img[:, :, c].ravel(), minlength=256).astype(f32)
        idx = np.arange(256, dtype=f32)
        mean = f32(np.sum((idx + 1) * hist, dtype=f32) / np.sum(hist, dtype=f32) - 1)
        var = np.sum(hist * (idx - mean) ** 2, dtype=f32) / np.sum(hist, dtype=f32)
        means.append((mean, np.sqrt(var)))
    if check:
        m = [x[0] for x in means]
        if abs(m[0] - m[1]) > 50 or abs(m[1] - m[2]) > 50 or abs(m[2] - m[0]) > 50:
            return img
        if any(s < 45 for _, s in means):
            return img
    out = np.empty_like(img)
    for c in range(3):
        out[:, :, c] = np.trunc(np.clip(f32(128) / means[c][0] * img[:, :, c].astype(f32), 0, 255))
    return out


def luminance(img):
    return np.trunc(img.astype(f32).sum(axis=2) / f32(3)).astype(np.int64)


def stretch_fraction(img, low, high):
    hist = np.bincount(luminance(img).ravel() & 0xFF, minlength=256) / float(img.shape[0] * img.shape[1])
    i, total = 0, 0.0
    while not total > low and i < 256:
        total += hist[i]
        i += 1
    j, total = 255, 0.0
    while not total > high and j > -1:
        total += hist[j]
        j -= 1
    lo, hi = f32(i), f32(j)
    v = img.astype(f32)
    out = np.trunc((v - lo) / (hi - lo) * f32(255))
    out = np.where(v < lo, 0, np.where(v > hi, 255, out))
    return out.astype(np.int64).astype(np.uint8)


def gamma(img, g):
    table = np.trunc(np.clip(f32(255) * (np.arange(256, dtype=f32) / f32(255)).astype(np.float64) ** float(f32(1) / f32(g)), 0, 255))
    return table.astype(np.uint8)[img]


def example(img):
    img = gray_world(img, True)
    img = stretch_fraction(img, 0.005, 0.005)
    mean_l = np.mean([img[:, :, c].mean() for c in range(3)])
    if mean_l < 100:
        img = gamma(img, 1.25)
    elif mean_l > 156:
        img = gamma(img, 0.8)
    return unsharp(img)


def main():
    op, w, h, src = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    img = np.fromfile(src, dtype=np.uint8).reshape(h, w, 3)
    if op == "quartiles":
        # First value whose running sum of probabilities reaches q; the sum is accumulated in doubles, bin by
        # bin, so a quartile that falls exactly on a bin boundary rounds the way the engine's does.
        channels = [img[:, :, 0], img[:, :, 1], img[:, :, 2], luminance(img)]
        cums = [np.cumsum(np.bincount(c.ravel(), minlength=256) / float(c.size)) for c in channels]
        print(" ".join(str(int(np.argmax(cum >= q))) for cum in cums for q in (0.25, 0.5, 0.75)))
        return
    ops = {
        "grayworld": lambda i: gray_world(i, False),
        "box5": lambda i: separable(i, [f32(1) / f32(5)] * 5),
        "unsharp": unsharp,
        "kernel": lambda i: convolve(i, [[0, -1, 0], [-1, 5, -1], [0, -1, 0]]),
        "stretch": lambda i: stretch_fraction(i, 0.01, 0.01),
        "example": example,
    }
    ops[op](img).tofile(sys.argv[5])


if __name__ == "__main__":
    main()
