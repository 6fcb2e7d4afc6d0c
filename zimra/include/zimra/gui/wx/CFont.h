// A framework font over a Pango font description, with the metrics of the face Pango picks for it.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/String.h"
#include "zimra/gui/wx/IPangoFont.h"

namespace zimra::gui::wx {

// Sizes are the framework's unit: size s asks for a character height of trunc(trunc(96 s / -72) x 0.6)
// pixels (the framework's display resolution is 96), and a font whose cell (ascent + descent) is h pixels
// reports trunc(trunc(72 h / 96) / 0.6). The two are not inverse, by design of the unit.
class CFont : public CObject, public virtual IPangoFont {
public:
    static constexpr int32_t kDisplayDpi = 96;

    // The negative character height (or a positive cell height) a size asks for.
    static int32_t heightForSize(int32_t size, int32_t dpi = kDisplayDpi);
    static int32_t sizeForCellHeight(int32_t cellHeight, int32_t dpi = kDisplayDpi);
    // The face that stands in for a font the system was designed with ("Tahoma" -> "DejaVu Sans", "Arial"
    // -> "Liberation Sans" ...); other names unchanged.
    static String substituteFace(const String& name);

    // Takes over the description. Underline and strike-out are not part of a Pango description.
    CFont(PangoFontDescription* description, int32_t style, int32_t quality);
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    String getName() override { return name; }
    int32_t getStyle() override { return style; }
    int32_t getQuality() override { return quality; }
    int32_t getSize() override { return size; }
    int32_t getAscent() override { return ascent; }
    int32_t getDescent() override { return descent; }
    int32_t getExternalLeading() override { return externalLeading; }
    P<IFont> derive(int32_t size, int32_t style) override;

    const PangoFontDescription* getDescription() override { return description; }
    bool isAntialiased() override { return quality != 0; }
    // The character height in pixels the description asks for.
    int32_t getPixelHeight() const { return pixelHeight; }

private:
    PangoFontDescription* description;
    String name;
    int32_t style = 0;
    int32_t quality = -1;
    int32_t size = 0;
    int32_t pixelHeight = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t externalLeading = 0;
};

}  // namespace zimra::gui::wx
