// Converting RGBA scan lines between formats with per-channel lookup tables.
#include "zimra/gui/imaging/CRGBAImageScanConverter.h"

#include <algorithm>

#include "zimra/Cast.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/Create.h"

namespace zimra::gui {

CRGBAImageScanConverter::CRGBAImageScanConverter(const P<IImageScan>& source, const IRGBAPixelFormat& targetFormat)
    : source(source), target(RGBALayout::of(targetFormat)) {
    P<IPixelFormat> sourceFormatObject = source->getPixelFormat();
    const IRGBAPixelFormat* sourceFormat = checkedCast<IRGBAPixelFormat>(sourceFormatObject.get());
    if (!sourceFormat)
        throw CInvalidArgError(String("source format"), String("CRGBAImageScanConverter"));
    const RGBALayout from = RGBALayout::of(*sourceFormat);
    if (!from.isUsable() || !target.isUsable())
        throw CInvalidArgError(String("format"), String("CRGBAImageScanConverter"));

    for (int32_t i = 0; i < 4; ++i) {
        sourceOffsets[i] = from.offsets[i];
        sourceMasks[i] = (1u << from.bits[i]) - 1;
        tables[i] = nullptr;
        const bool opaqueAlpha = i == 3 && from.bits[3] == 0;
        if (!opaqueAlpha) {
            for (int32_t j = i - 1; j >= 0; --j) {
                if (from.bits[j] == from.bits[i] && target.bits[j] == target.bits[i] && tables[j] &&
                    !(j == 3 && from.bits[3] == 0)) {
                    tables[i] = tables[j];
                    break;
                }
            }
        }
        if (!tables[i]) {
            const uint32_t srcMax = (1u << from.bits[i]) - 1;
            const uint32_t dstMax = (1u << target.bits[i]) - 1;
            ownedTables[i] = std::make_unique<uint32_t[]>(srcMax + 1);
            uint32_t* table = ownedTables[i].get();
            if (opaqueAlpha) {
                std::fill(table, table + srcMax + 1, dstMax);
            } else {
                const double factor = (dstMax == 0 || srcMax == 0) ? 0.0 : static_cast<double>(dstMax) / srcMax;
                for (uint32_t v = 0; v <= srcMax; ++v)
                    table[v] = std::min(static_cast<uint32_t>(v * factor), dstMax);
            }
            tables[i] = table;
        }
        targetOffsets[i] = target.offsets[i];
    }
    sourceBytesPerPixel = from.bytesPerPixel();
    targetBytesPerPixel = target.bytesPerPixel();
    const CRect rect = source->getRect();
    width = std::max(rect.width, 0);
    lineLength = width * targetBytesPerPixel;
    if (lineLength > 0)
        lineBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(lineLength));
}

CRGBAImageScanConverter::~CRGBAImageScanConverter() = default;

P<IPixelFormat> CRGBAImageScanConverter::getPixelFormat() {
    return create<CRGBAPixelFormat>(target);
}

const uint8_t* CRGBAImageScanConverter::getLine(int32_t plane) {
    if (plane != 0)
        throw CInvalidArgError(String(""), String(""));
    if (!lineConverted)
        convertLine();
    return lineBuffer.get();
}

int32_t CRGBAImageScanConverter::getLineLength(int32_t plane) {
    if (plane != 0)
        throw CInvalidArgError(String(""), String(""));
    return lineLength;
}

bool CRGBAImageScanConverter::nextLine() {
    const bool moved = source->nextLine();
    if (moved)
        lineConverted = false;
    return moved;
}

int32_t CRGBAImageScanConverter::skipLines(int32_t count) {
    const int32_t moved = source->skipLines(count);
    if (moved > 0)
        lineConverted = false;
    return moved;
}

void CRGBAImageScanConverter::reset() {
    source->reset();
    lineConverted = false;
}

void CRGBAImageScanConverter::convertLine() {
    const uint8_t* in = source->getLine(0);
    uint8_t* out = lineBuffer.get();
    if (!in || !out) {
        lineConverted = true;
        return;
    }
    const int32_t sb = sourceBytesPerPixel;
    const int32_t tb = targetBytesPerPixel;
    for (int32_t x = 0; x < width; ++x, in += sb, out += tb) {
        uint32_t value;
        switch (sb) {
        case 4:
            value = in[0] | (in[1] << 8) | (in[2] << 16) | (static_cast<uint32_t>(in[3]) << 24);
            break;
        case 3:
            value = in[0] | (in[1] << 8) | (in[2] << 16);
            break;
        case 2:
            value = in[0] | (in[1] << 8);
            break;
        default:
            value = in[0];
            break;
        }
        uint32_t result = 0;
        for (int32_t i = 0; i < 4; ++i)
            result |= tables[i][(value >> sourceOffsets[i]) & sourceMasks[i]] << targetOffsets[i];
        switch (tb) {
        case 4:
            out[3] = static_cast<uint8_t>(result >> 24);
            [[fallthrough]];
        case 3:
            out[2] = static_cast<uint8_t>(result >> 16);
            [[fallthrough]];
        case 2:
            out[1] = static_cast<uint8_t>(result >> 8);
            [[fallthrough]];
        default:
            out[0] = static_cast<uint8_t>(result);
            break;
        }
    }
    lineConverted = true;
}

}  // namespace zimra::gui
