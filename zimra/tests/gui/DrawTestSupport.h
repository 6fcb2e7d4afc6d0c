// Helpers of the drawing tests: generated images, pixel access, and the reference scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/gui/IDraw.h"
#include "zimra/gui/imaging/CRGBAImage.h"

namespace zimra::gui::test {

// COLORREF values.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// The text as UTF-8, for comparisons.
std::string utf8(const String& text);
// The pixel at (x, y) of a B, G, R, A image as 0xAARRGGBB.
uint32_t pixelOf(IRGBAImage& image, int32_t x, int32_t y);
// A square whose alpha falls from 255 in the centre to 0 at the edge, of one colour.
P<CRGBAImage> makeAlphaDisc(int32_t size, uint32_t color);
// One row from black to the colour, opaque.
P<CRGBAImage> makeRamp(int32_t width, uint32_t color);
// A solid image of one colour and alpha.
P<CRGBAImage> makeSolid(int32_t width, int32_t height, uint32_t color, uint8_t alpha);

// Lines, rectangles, ellipses, text, images with alpha, clipping and a gradient on a white ground.
void drawReferenceScene(IDraw& draw);
// Writes an opaque B, G, R, A image as PNG through Cairo's own writer.
void writeOpaquePng(IRGBAImage& image, const std::filesystem::path& path);

}  // namespace zimra::gui::test
