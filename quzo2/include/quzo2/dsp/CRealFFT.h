// The discrete Fourier transform of real float blocks whose length is a power of two.
#pragma once

#include <cstdint>
#include <vector>

// Unnormalised: X_k = sum of x_m e^(-2 pi i k m / n). Output layout: destination[k] = Re X_k for
// k = 0 .. n/2, destination[n/2 + k] = -Im X_k for k = 1 .. n/2 - 1. Tables are built once per length;
// a transform allocates nothing. Single precision throughout.
class CRealFFT {
public:
    // n must be a power of two of at least 1.
    explicit CRealFFT(int32_t n);

    // The source is not changed; source and destination may not overlap.
    void transform(float* destination, const float* source);

    int32_t getLength() const { return length; }

private:
    int32_t bits;
    int32_t length;
    std::vector<int32_t> bitReverse;
    std::vector<float> cosines;  // cos(2 pi j / n) for j = 0 .. n/4
    std::vector<float> workRe;
    std::vector<float> workIm;
};
