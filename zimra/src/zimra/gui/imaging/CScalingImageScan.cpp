// The bilinear scaling scan: 11-bit vertical weights, a 20-bit horizontal fraction, truncating shifts.
#include "zimra/gui/imaging/CScalingImageScan.h"

#include <algorithm>
#include <cstring>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/IImageScanConverterManager.h"

namespace zimra::gui {

CScalingImageScan::CScalingImageScan(const P<IImageScan>& scanned, int32_t width, int32_t height)
    : source(scanned), targetWidth(std::max(width, 0)), targetHeight(std::max(height, 0)) {
    const CRect rect = source->getRect();
    sourceWidth = rect.width;
    sourceHeight = rect.height;
    if (sourceWidth == targetWidth && sourceHeight == targetHeight)
        return;
    scaling = true;
    P<IPixelFormat> sourceFormat = source->getPixelFormat();
    const IRGBAPixelFormat* rgba = cast<IRGBAPixelFormat>(sourceFormat.get());
    const RGBALayout own = rgba ? RGBALayout::of(*rgba) : RGBALayout();
    const bool eightBitChannels = own.bits[0] == 8 && own.bits[1] == 8 && own.bits[2] == 8 &&
                                  (own.bits[3] == 8 || own.bits[3] == 0) &&
                                  (own.bitsPerPixel == 32 || own.bitsPerPixel == 24) && own.isUsable();
    if (eightBitChannels) {
        format = own;
    } else {
        const bool alpha = !rgba || own.bits[3] > 0;
        format = alpha ? CRGBAPixelFormat::createRGBA32()->getLayout() : CRGBAPixelFormat::createRGB24()->getLayout();
        source = get<IImageScanConverterManager>()->createConverter(source, CRGBAPixelFormat(format));
    }
    const int32_t bytes = format.bitsPerPixel / 8;
    outputBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(std::max(targetWidth, 1)) * bytes);
    copyBuffer = std::make_unique<uint8_t[]>(static_cast<size_t>(std::max(sourceWidth, 1)) * bytes);
}

P<IPixelFormat> CScalingImageScan::getPixelFormat() {
    if (!scaling)
        return source->getPixelFormat();
    return create<CRGBAPixelFormat>(format);
}

const uint8_t* CScalingImageScan::getLine(int32_t plane) {
    if (!scaling)
        return source->getLine(plane);
    if (plane != 0)
        throw CInvalidArgError(String(""), String(""));
    if (!lineComputed)
        computeLine();
    return outputBuffer.get();
}

int32_t CScalingImageScan::getLineLength(int32_t plane) {
    if (!scaling)
        return source->getLineLength(plane);
    if (plane != 0)
        throw CInvalidArgError(String(""), String(""));
    return targetWidth * format.bitsPerPixel / 8;
}

int32_t CScalingImageScan::getLineIndex() {
    return scaling ? index : source->getLineIndex();
}

bool CScalingImageScan::nextLine() {
    if (!scaling)
        return source->nextLine();
    if (index + 1 >= targetHeight)
        return false;
    ++index;
    lineComputed = false;
    return true;
}

int32_t CScalingImageScan::skipLines(int32_t count) {
    if (!scaling)
        return source->skipLines(count);
    // Never past the last line, so that the line computed afterwards is a real one.
    if (static_cast<int64_t>(index) + count > targetHeight - 1)
        count = targetHeight - 1 - index;
    count = std::max(count, 0);
    index += count;
    lineComputed = false;
    return count;
}

void CScalingImageScan::reset() {
    if (!scaling) {
        source->reset();
        return;
    }
    index = -1;
    lineComputed = false;
    heldLine = -1;
}

const uint8_t* CScalingImageScan::seekSource(int32_t line) {
    int32_t at = source->getLineIndex();
    if (line < at) {
        source->reset();
        at = -1;
    }
    if (line > at)
        source->skipLines(line - at);
    return source->getLine(0);
}

void CScalingImageScan::computeLine() {
    lineComputed = true;
    if (index < 0 || targetWidth < 1 || targetHeight < 1 || sourceWidth < 1 || sourceHeight < 1)
        return;
    const double y = targetHeight == 1 ? 0.0
                                       : static_cast<double>(index) / (targetHeight - 1) * (sourceHeight - 1);
    const int32_t e = static_cast<int32_t>(y);
    const int32_t bytes = format.bitsPerPixel / 8;
    const size_t rowBytes = static_cast<size_t>(sourceWidth) * bytes;
    if (e != heldLine) {
        std::memcpy(copyBuffer.get(), seekSource(e), rowBytes);
        heldLine = e;
    }
    const double f = y - e;
    const uint8_t* rowA = copyBuffer.get();
    const uint8_t* rowB = f <= 0.001 ? rowA : seekSource(e + 1);
    const uint32_t wb = static_cast<uint32_t>(f * 2048);
    const uint32_t wa = 2048 - wb;
    uint8_t* out = outputBuffer.get();

    if (sourceWidth == 1) {
        for (int32_t i = 0; i < targetWidth; ++i)
            for (int32_t k = 0; k < bytes; ++k)
                out[i * bytes + k] = static_cast<uint8_t>((wa * rowA[k] + wb * rowB[k]) >> 11);
        return;
    }
    const uint64_t step = targetWidth == 1 ? 0 : (static_cast<uint64_t>(sourceWidth - 1) << 20) / (targetWidth - 1);
    uint64_t t = 0;
    uint32_t hb = 0;
    uint32_t ha = 2048;
    int64_t position = 0;
    const int64_t lastPixel = sourceWidth - 1;
    for (int32_t i = 0; i < targetWidth; ++i) {
        const int64_t p0 = std::min(position, lastPixel);
        const int64_t p1 = std::min(position + 1, lastPixel);
        const uint8_t* a0 = rowA + p0 * bytes;
        const uint8_t* b0 = rowB + p0 * bytes;
        const uint8_t* a1 = rowA + p1 * bytes;
        const uint8_t* b1 = rowB + p1 * bytes;
        for (int32_t k = 0; k < bytes; ++k) {
            const uint64_t left = wa * a0[k] + wb * b0[k];
            const uint64_t right = wa * a1[k] + wb * b1[k];
            out[i * bytes + k] = static_cast<uint8_t>((ha * left + hb * right) >> 22);
        }
        t += step;
        if (t > 0xFFFFF) {
            position += static_cast<int64_t>(t >> 20);
            t &= 0xFFFFF;
        }
        hb = static_cast<uint32_t>(t >> 9);
        ha = 2048 - hb;
    }
}

}  // namespace zimra::gui
