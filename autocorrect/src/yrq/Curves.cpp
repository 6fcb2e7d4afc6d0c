// Tone curves: tables sampled from a Catmull-Rom spline or from power curves, applied to the colour bytes.
#include <array>
#include <cmath>
#include <vector>

#include "yrq/ImageProcessor.h"

namespace yrq {

namespace {

struct SplinePoint {
    double x = 0, y = 0, z = 0;
    SplinePoint operator*(double f) const { return {x * f, y * f, z * f}; }
    SplinePoint operator+(const SplinePoint& o) const { return {x + o.x, y + o.y, z + o.z}; }
    SplinePoint operator-(const SplinePoint& o) const { return {x - o.x, y - o.y, z - o.z}; }
    SplinePoint operator/(double f) const { return {x / f, y / f, z / f}; }
    double length() const { return std::sqrt(x * x + y * y + z * z); }
};

class Curve {
public:
    virtual ~Curve() = default;
    void addControlPoint(const SplinePoint& p) {
        controlPoints.push_back(p);
        onControlPointAdded();
    }
    void addSample(const SplinePoint& p) {
        lengths.push_back(samples.empty() ? 0.0 : lengths.back() + (p - samples.back()).length());
        samples.push_back(p);
    }
    std::vector<SplinePoint> controlPoints;
    std::vector<SplinePoint> samples;
    std::vector<double> lengths;
    int steps = 256;

protected:
    virtual void onControlPointAdded() = 0;
};

class CatmullRom : public Curve {
protected:
    void onControlPointAdded() override {
        size_t n = controlPoints.size();
        if (n < 4 || steps < 0) return;
        const SplinePoint& p0 = controlPoints[n - 4];
        const SplinePoint& p1 = controlPoints[n - 3];
        const SplinePoint& p2 = controlPoints[n - 2];
        const SplinePoint& p3 = controlPoints[n - 1];
        SplinePoint a = (p0 * -1.0 + p1 * 3.0 - p2 * 3.0 + p3) / 2.0;
        SplinePoint b = (p0 * 2.0 - p1 * 5.0 + p2 * 4.0 - p3) / 2.0;
        SplinePoint c = (p0 * -1.0 + p2) / 2.0;
        for (int i = 0; i <= steps; ++i) {
            double t = double(i) / double(steps);
            addSample(a * (t * t * t) + b * (t * t) + c * t + p1);
        }
    }
};

// d = floor(10 p), the product in single precision.
float strengthStep(float p) { return static_cast<float>(std::floor(double(10.0f * p))); }

void identity(uint8_t table[256], int from, int to) {
    for (int i = from; i <= to; ++i) table[i] = uint8_t(i);
}

// The exponent of the darks and highlights power curves.
float powerExponent(float p) {
    float k = p >= 0 ? p : 1.0f / -p;
    return 1.0f / k;
}

}  // namespace

void splineTable(const std::vector<std::pair<double, double>>& points, int from, int to, uint8_t table[256]) {
    CatmullRom curve;
    for (const auto& [x, y] : points) curve.addControlPoint({x, y, 0});
    for (int i = 0; i < 256; ++i) table[i] = 0;
    const float lo = 0, hi = 255;
    const size_t count = curve.samples.size();
    if (count == 0) return;
    for (int i = from; float(i) <= hi && i <= to; ++i) {
        size_t k = static_cast<size_t>(float(count) / (hi - lo + 1) * float(i));
        if (k >= count) k = count - 1;
        double y = curve.samples[k].y;
        table[i] = !(y >= 0) ? 0 : y > 255 ? 255 : static_cast<uint8_t>(y);
    }
}

void ImageProcessor::custom_curve(Image& image, const std::vector<std::pair<float, float>>& given) {
    std::vector<std::pair<double, double>> points = {{0, 0}, {0, 0}};
    for (const auto& [x, y] : given) points.emplace_back(x, y);
    points.emplace_back(255, 255);
    points.emplace_back(255, 255);
    uint8_t table[256];
    splineTable(points, 0, 255, table);
    applyTable(image, table);
}

void ImageProcessor::lights_curve(Image& image, float p) {
    double d = strengthStep(p);
    uint8_t table[256];
    splineTable({{0, 0}, {0, 0}, {64, 64}, {128, 128}, {192 - d, 192 + d}, {255, 255}, {255, 255}}, 128, 255, table);
    identity(table, 0, 127);
    table[255] = 255;
    applyTable(image, table);
}

void ImageProcessor::midtones_curve(Image& image, float p) {
    double d = strengthStep(p);
    uint8_t table[256];
    splineTable({{0, 0}, {0, 0}, {64, 64}, {128 - d, 128 + d}, {192, 192}, {255, 255}, {255, 255}}, 0, 255, table);
    identity(table, 0, 63);
    identity(table, 192, 255);
    applyTable(image, table);
}

void ImageProcessor::s_curve(Image& image, float p) {
    double d = strengthStep(p);
    uint8_t table[256];
    splineTable({{0, 0}, {0, 0}, {64 + d, 64 - d}, {128, 128}, {192 - d, 192 + d}, {255, 255}, {255, 255}}, 0, 255,
                table);
    table[0] = 0;
    table[255] = 255;
    applyTable(image, table);
}

void ImageProcessor::shadows_curve(Image& image, float p) {
    double d = strengthStep(p);
    uint8_t table[256];
    splineTable({{0, 0}, {0, 0}, {64 - d, 64 + d}, {128, 128}, {192, 192}, {255, 256}, {255, 256}}, 0, 128, table);
    identity(table, 128, 255);
    table[0] = 0;
    applyTable(image, table);
}

void ImageProcessor::shadows_curve2(Image& image, float p) {
    double d = strengthStep(p);
    uint8_t table[256];
    splineTable({{0, 0}, {0, 0}, {0, 0}, {16 - d, 16 + d}, {64 - d, 64 + d}, {96, 96}, {192, 192}, {255, 256}, {255, 256}},
                0, 128, table);
    identity(table, 128, 255);
    table[0] = 0;
    applyTable(image, table);
}

void ImageProcessor::darks_curve(Image& image, float p) {
    float g = powerExponent(p);
    uint8_t table[256];
    for (int i = 0; i < 64; ++i) {
        float base = float(i) / 64.0f;
        float v = 64.0f * static_cast<float>(std::pow(double(base), double(g)));
        table[i] = !(v >= 0) ? 0 : v > 64 ? 64 : static_cast<uint8_t>(v);
    }
    identity(table, 64, 255);
    table[0] = 0;
    applyTable(image, table);
}

void ImageProcessor::highlights_curve(Image& image, float p) {
    float g = powerExponent(p);
    uint8_t table[256];
    identity(table, 0, 191);
    for (int j = 0; j < 64; ++j) {
        float base = float(j) / 64.0f;
        float v = 64.0f * static_cast<float>(std::pow(double(base), double(g)));
        table[192 + j] = v > 64 ? 255 : !(v >= 0) ? 192 : static_cast<uint8_t>(192.0f + v);
    }
    table[255] = 255;
    applyTable(image, table);
}

void ImageProcessor::specialized_s_curve(Image& image, float e, float c) {
    std::array<uint8_t, 256> table;
    for (int i = 0; i < 256; ++i) {
        float x = float(i) / 255.0f;
        float v;
        if (x <= c)
            v = c - static_cast<float>(std::pow(double(1.0f - x / c), double(e))) * c;
        else
            v = static_cast<float>(std::pow(double((x - c) / (1.0f - c)), double(e))) * (1.0f - c) + c;
        float w = 255.0f * v;
        table[i] = !(w == w) ? 0 : w > 255 ? 255 : w < 0 ? 0 : static_cast<uint8_t>(w);
    }
    mapBytes(image, [table](uint8_t b) { return table[b]; });
}

}  // namespace yrq
