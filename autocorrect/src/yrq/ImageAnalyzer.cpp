// Image statistics: histograms counted once, each group of statistics computed on first request and cached.
#include "yrq/ImageAnalyzer.h"

#include <cmath>
#include <cstring>

#include "yrq/Image.h"

namespace yrq {

ImageAnalyzer::ImageAnalyzer(Image* img) : ImageAnalyzer(img, 0.01, 0.01) {}

ImageAnalyzer::ImageAnalyzer(Image* img, double low, double high)
    : image(img), pixelTotal(static_cast<int32_t>(img->width * img->height)), clipLow(low), clipHigh(high) {
    clearStatistics();
    fillHistograms();
}

void ImageAnalyzer::clearStatistics() {
    std::memset(probR, 0, sizeof probR);
    std::memset(probG, 0, sizeof probG);
    std::memset(probB, 0, sizeof probB);
    std::memset(probL, 0, sizeof probL);
    std::memset(cumR, 0, sizeof cumR);
    std::memset(cumG, 0, sizeof cumG);
    std::memset(cumB, 0, sizeof cumB);
    std::memset(cumL, 0, sizeof cumL);
    mR = mG = mB = mL = -1;
    vR = vG = vB = vL = -1;
    maxR_ = maxG_ = maxB_ = maxL_ = -1;
    minR_ = minG_ = minB_ = minL_ = -1;
    for (int& v : q) v = -1;
    minS_ = maxS_ = meanS_ = minV_ = maxV_ = meanV_ = -1;
    probReady = cumReady = false;
}

void ImageAnalyzer::fillHistograms() {
    std::memset(histR, 0, sizeof histR);
    std::memset(histG, 0, sizeof histG);
    std::memset(histB, 0, sizeof histB);
    std::memset(histL, 0, sizeof histL);
    for (uint32_t x = 0; x < image->width; ++x)
        for (uint32_t y = 0; y < image->height; ++y) {
            RgbColor c = image->getRgb(x, y);
            ++histR[c.r];
            ++histG[c.g];
            ++histB[c.b];
            int l = static_cast<int>((float(c.r) + float(c.g) + float(c.b)) / 3.0f);
            ++histL[l < 0 ? 0 : (l > 255 ? 255 : l)];
        }
}

void ImageAnalyzer::reset() {
    clearStatistics();
    fillHistograms();
}

namespace {
void normalise(const uint32_t* hist, double* prob) {
    double total = 0;
    for (int i = 0; i < 256; ++i) total += hist[i];
    for (int i = 0; i < 256; ++i) prob[i] = hist[i] / total;
}
void runningSum(const double* prob, double* cum) {
    cum[0] = prob[0];
    for (int i = 1; i < 256; ++i) cum[i] = cum[i - 1] + prob[i];
}
int clippedMin(const double* prob, double clip) {
    double sum = 0;
    int i = 0;
    while (i < 256 && !(sum > clip)) sum += prob[i++];
    return i;
}
int clippedMax(const double* prob, double clip) {
    double sum = 0;
    int i = 255;
    while (i >= 0 && !(sum > clip)) sum += prob[i--];
    return i;
}
int firstAtLeast(const double* cum, double q) {
    for (int i = 0; i < 256; ++i)
        if (cum[i] >= q) return i;
    return 255;  // rounding left the last running sum a hair below 1
}
}  // namespace

void ImageAnalyzer::computeProbabilities() {
    normalise(histR, probR);
    normalise(histG, probG);
    normalise(histB, probB);
    normalise(histL, probL);
    probReady = true;
}

void ImageAnalyzer::computeCumulative() {
    if (!probReady) computeProbabilities();
    runningSum(probR, cumR);
    runningSum(probG, cumG);
    runningSum(probB, cumB);
    runningSum(probL, cumL);
    cumReady = true;
}

void ImageAnalyzer::computeMeans() {
    double total = 0, sr = 0, sg = 0, sb = 0;
    for (int i = 0; i < 256; ++i) {
        total += histR[i];
        sr += double(histR[i]) * (i + 1);
        sg += double(histG[i]) * (i + 1);
        sb += double(histB[i]) * (i + 1);
    }
    mR = sr / total - 1;
    mG = sg / total - 1;
    mB = sb / total - 1;
    mL = (mR + mG + mB) / 3;
}

void ImageAnalyzer::computeVariances() {
    // Deliberately around the cached means as they stand (the white balance's candidate test relies on it).
    double n = static_cast<double>(static_cast<uint32_t>(pixelTotal));
    double r = 0, g = 0, b = 0, l = 0;
    for (int i = 0; i < 256; ++i) {
        r += histR[i] * (i - mR) * (i - mR);
        g += histG[i] * (i - mG) * (i - mG);
        b += histB[i] * (i - mB) * (i - mB);
        l += histL[i] * (i - mL) * (i - mL);
    }
    vR = r / n;
    vG = g / n;
    vB = b / n;
    vL = l / n;
}

void ImageAnalyzer::computeClippedRange() {
    if (!probReady) computeProbabilities();
    minR_ = clippedMin(probR, clipLow);
    minG_ = clippedMin(probG, clipLow);
    minB_ = clippedMin(probB, clipLow);
    minL_ = clippedMin(probL, clipLow);
    maxR_ = clippedMax(probR, clipHigh);
    maxG_ = clippedMax(probG, clipHigh);
    maxB_ = clippedMax(probB, clipHigh);
    maxL_ = clippedMax(probL, clipHigh);
}

void ImageAnalyzer::computeQuartiles() {
    if (!cumReady) computeCumulative();
    const double* cums[4] = {cumR, cumG, cumB, cumL};
    for (int c = 0; c < 4; ++c) {
        q[c * 3 + 0] = firstAtLeast(cums[c], 0.25);
        q[c * 3 + 1] = firstAtLeast(cums[c], 0.5);
        q[c * 3 + 2] = firstAtLeast(cums[c], 0.75);
    }
}

void ImageAnalyzer::computeSaturationValue() {
    double mnS = 1.0, mxS = 0, mnV = 255.0, mxV = 0, sumS = 0, sumV = 0;
    for (uint32_t x = 0; x < image->width; ++x)
        for (uint32_t y = 0; y < image->height; ++y) {
            HsvColor hsv = image->getHsv(x, y);
            double s = hsv.s, v = hsv.v;
            if (s < mnS) mnS = s;
            if (s > mxS) mxS = s;
            if (v < mnV) mnV = v;
            if (v > mxV) mxV = v;
            sumS += s;
            sumV += v;
        }
    double n = static_cast<double>(static_cast<uint32_t>(pixelTotal));
    minS_ = mnS;
    maxS_ = mxS;
    minV_ = mnV;
    maxV_ = mxV;
    meanS_ = sumS / n;
    meanV_ = sumV / n;
}

#define YRQ_GETTER(type, name, field, compute) \
    type ImageAnalyzer::name() {               \
        if (field == -1) compute();            \
        return field;                          \
    }
YRQ_GETTER(double, meanR, mR, computeMeans)
YRQ_GETTER(double, meanG, mG, computeMeans)
YRQ_GETTER(double, meanB, mB, computeMeans)
YRQ_GETTER(double, meanL, mL, computeMeans)
YRQ_GETTER(double, varR, vR, computeVariances)
YRQ_GETTER(double, varG, vG, computeVariances)
YRQ_GETTER(double, varB, vB, computeVariances)
YRQ_GETTER(double, varL, vL, computeVariances)
YRQ_GETTER(int, minR, minR_, computeClippedRange)
YRQ_GETTER(int, minG, minG_, computeClippedRange)
YRQ_GETTER(int, minB, minB_, computeClippedRange)
YRQ_GETTER(int, minL, minL_, computeClippedRange)
YRQ_GETTER(int, maxR, maxR_, computeClippedRange)
YRQ_GETTER(int, maxG, maxG_, computeClippedRange)
YRQ_GETTER(int, maxB, maxB_, computeClippedRange)
YRQ_GETTER(int, maxL, maxL_, computeClippedRange)
YRQ_GETTER(double, minS, minS_, computeSaturationValue)
YRQ_GETTER(double, maxS, maxS_, computeSaturationValue)
YRQ_GETTER(double, meanS, meanS_, computeSaturationValue)
YRQ_GETTER(double, minV, minV_, computeSaturationValue)
YRQ_GETTER(double, maxV, maxV_, computeSaturationValue)
YRQ_GETTER(double, meanV, meanV_, computeSaturationValue)
#undef YRQ_GETTER

#define YRQ_QUARTILE(name, index)              \
    int ImageAnalyzer::name() {                \
        if (q[index] == -1) computeQuartiles(); \
        return q[index];                       \
    }
YRQ_QUARTILE(q25R, 0)
YRQ_QUARTILE(q50R, 1)
YRQ_QUARTILE(q75R, 2)
YRQ_QUARTILE(q25G, 3)
YRQ_QUARTILE(q50G, 4)
YRQ_QUARTILE(q75G, 5)
YRQ_QUARTILE(q25B, 6)
YRQ_QUARTILE(q50B, 7)
YRQ_QUARTILE(q75B, 8)
YRQ_QUARTILE(q25L, 9)
YRQ_QUARTILE(q50L, 10)
YRQ_QUARTILE(q75L, 11)
#undef YRQ_QUARTILE

double ImageAnalyzer::stdR() { return std::sqrt(varR()); }
double ImageAnalyzer::stdG() { return std::sqrt(varG()); }
double ImageAnalyzer::stdB() { return std::sqrt(varB()); }
double ImageAnalyzer::stdL() { return std::sqrt(varL()); }

double ImageAnalyzer::contrast() {
    if (maxL_ == -1 || minL_ == -1) computeClippedRange();
    return double(maxL_ - minL_) / double(minL_ + maxL_);
}

double ImageAnalyzer::contrastRms() {
    double mean = meanL();
    double sum = 0;
    for (int i = 0; i < 256; ++i) sum += histL[i] * ((i - mean) / 255.0) * ((i - mean) / 255.0);
    return std::sqrt(sum / static_cast<double>(static_cast<uint32_t>(pixelTotal)));
}

const double* ImageAnalyzer::probabilitiesR() {
    if (!probReady) computeProbabilities();
    return probR;
}
const double* ImageAnalyzer::probabilitiesG() {
    if (!probReady) computeProbabilities();
    return probG;
}
const double* ImageAnalyzer::probabilitiesB() {
    if (!probReady) computeProbabilities();
    return probB;
}

}  // namespace yrq
