// Row copying and alpha compositing in fixed point through the opacity factor table.
#include "zimra/gui/imaging/RowCompositing.h"

#include <cstring>

#include "zimra/gui/imaging/COpacityFactorTable.h"

namespace zimra::gui {

namespace rowcompositing {

double clampOpacity(double opacity) {
    if (!(opacity > 0.0))
        return 0.0;
    return opacity > 1.0 ? 1.0 : opacity;
}

inline uint32_t* rowAt(uint32_t* destination, int32_t stride, int32_t row) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(destination) + static_cast<int64_t>(row) * stride);
}

inline const uint32_t* sourceAt(IImageScan& scan, int32_t start) {
    return reinterpret_cast<const uint32_t*>(scan.getLine(0)) + start;
}

inline uint32_t overOpaque(uint32_t s, uint32_t d, uint32_t a, const int32_t* f) {
    const uint32_t fs = static_cast<uint32_t>(f[a]);
    const uint32_t fd = static_cast<uint32_t>(f[255 - a]);
    uint32_t result = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sk = (s >> shift) & 0xFF;
        const uint32_t dk = (d >> shift) & 0xFF;
        result |= (((sk * fs + dk * fd) >> 16) & 0xFF) << shift;
    }
    return result;
}

template <bool Scaled>
bool overOpaqueRows(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start, int32_t width,
                    int32_t height, double opacity) {
    const int32_t* f = COpacityFactorTable::get();
    for (int32_t r = 0; r < height; ++r) {
        if (!scan.nextLine())
            return false;
        const uint32_t* in = sourceAt(scan, start);
        uint32_t* out = rowAt(destination, stride, r);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t s = in[x];
            uint32_t a = s >> 24;
            if constexpr (Scaled)
                a = static_cast<uint32_t>(a * opacity);
            out[x] = overOpaque(s, out[x], a, f);
        }
    }
    return true;
}

}  // namespace rowcompositing

bool blendRowsOverOpaque(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start, int32_t width,
                         int32_t height) {
    return rowcompositing::overOpaqueRows<false>(destination, stride, scan, start, width, height, 1.0);
}

bool blendRowsOverOpaqueScaled(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start,
                               int32_t width, int32_t height, double opacity) {
    opacity = rowcompositing::clampOpacity(opacity);
    if (opacity == 1.0)
        return blendRowsOverOpaque(destination, stride, scan, start, width, height);
    return rowcompositing::overOpaqueRows<true>(destination, stride, scan, start, width, height, opacity);
}

bool blendRowsOverAlpha(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start, int32_t width,
                        int32_t height, double opacity) {
    opacity = rowcompositing::clampOpacity(opacity);
    const bool scaled = opacity != 1.0;
    const int32_t* f = COpacityFactorTable::get();
    for (int32_t r = 0; r < height; ++r) {
        if (!scan.nextLine())
            return false;
        const uint32_t* in = rowcompositing::sourceAt(scan, start);
        uint32_t* out = rowcompositing::rowAt(destination, stride, r);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t s = in[x];
            const uint32_t d = out[x];
            const uint32_t as = s >> 24;
            const uint32_t a = scaled ? static_cast<uint32_t>(as * opacity) : as;
            const uint32_t ad = d >> 24;
            const uint32_t fs = static_cast<uint32_t>(f[a]);
            const uint32_t fd = ((static_cast<uint32_t>(f[255 - a]) >> 2) * static_cast<uint32_t>(f[ad])) >> 14;
            uint32_t result = (255 - (((255 - ad) * (255 - a)) >> 8)) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t sk = (s >> shift) & 0xFF;
                const uint32_t dk = (d >> shift) & 0xFF;
                result |= (((sk * fs + dk * fd) >> 16) & 0xFF) << shift;
            }
            out[x] = result;
        }
    }
    return true;
}

bool compositeRows(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start, int32_t width,
                   int32_t height, double opacity, bool destinationOpaque, bool sourceOpaque) {
    opacity = rowcompositing::clampOpacity(opacity);
    if (sourceOpaque && opacity == 1.0) {
        for (int32_t r = 0; r < height; ++r) {
            if (!scan.nextLine())
                return false;
            std::memcpy(rowcompositing::rowAt(destination, stride, r), rowcompositing::sourceAt(scan, start),
                        static_cast<size_t>(width) * 4);
        }
        return true;
    }
    if (!destinationOpaque)
        return blendRowsOverAlpha(destination, stride, scan, start, width, height, opacity);
    if (opacity == 1.0)
        return blendRowsOverOpaque(destination, stride, scan, start, width, height);
    return rowcompositing::overOpaqueRows<true>(destination, stride, scan, start, width, height, opacity);
}

}  // namespace zimra::gui
