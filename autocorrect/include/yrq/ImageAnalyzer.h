// Lazily computed, cached statistics of an image from its four 256-bin histograms.
#pragma once

#include <cstdint>

namespace yrq {

class Image;

class ImageAnalyzer {
public:
    explicit ImageAnalyzer(Image* image);
    ImageAnalyzer(Image* image, double clipLow, double clipHigh);

    double meanR(), meanG(), meanB(), meanL();
    double varR(), varG(), varB(), varL();
    double stdR(), stdG(), stdB(), stdL();
    int minR(), minG(), minB(), minL();
    int maxR(), maxG(), maxB(), maxL();
    int q25R(), q50R(), q75R(), q25G(), q50G(), q75G(), q25B(), q50B(), q75B(), q25L(), q50L(), q75L();
    double minS(), maxS(), meanS(), minV(), maxV(), meanV();
    double contrast();
    double contrastRms();
    const double* probabilitiesR();
    const double* probabilitiesG();
    const double* probabilitiesB();
    void reset();

    const uint32_t* histogramR() const { return histR; }
    const uint32_t* histogramL() const { return histL; }

private:
    void clearStatistics();
    void fillHistograms();
    void computeProbabilities();
    void computeCumulative();
    void computeMeans();
    void computeVariances();
    void computeClippedRange();
    void computeQuartiles();
    void computeSaturationValue();

    uint32_t histR[256], histG[256], histB[256], histL[256];
    double probR[256], probB[256], probG[256], probL[256];
    double cumR[256], cumB[256], cumG[256], cumL[256];
    double mR, mG, mB, mL;
    double vR, vG, vB, vL;
    int maxR_, maxG_, maxB_, maxL_;
    int minR_, minG_, minB_, minL_;
    int q[12];  // q25, q50, q75 of R, then G, B, L
    double minS_, maxS_, meanS_, minV_, maxV_, meanV_;
    Image* image;
    int32_t pixelTotal;
    double clipLow, clipHigh;
    bool probReady, cumReady;
};

}  // namespace yrq
