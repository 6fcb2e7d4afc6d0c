// A framework font over a Pango font description, with the metrics of the face Pango picks for it.
#include "zimra/gui/wx/CFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "../TextUnits.h"
#include "PangoSupport.h"
#include "zimra/CError.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {
namespace {

int32_t roundPixels(int units) {
    return static_cast<int32_t>(std::lround(static_cast<double>(units) / PANGO_SCALE));
}

struct FaceSubstitute {
    const char* windowsFace;
    const char* face;
};

// Liberation's faces keep the metrics of the faces they stand in for; DejaVu Sans is the nearest to the
// humanist sans-serif faces the dialogs were drawn with.
constexpr FaceSubstitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},        {"helvetica", "Liberation Sans"},
    {"times new roman", "Liberation Serif"}, {"courier new", "Liberation Mono"},
    {"tahoma", "DejaVu Sans"},           {"segoe ui", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},          {"ms shell dlg", "DejaVu Sans"},
    {"ms shell dlg 2", "DejaVu Sans"},   {"ms sans serif", "DejaVu Sans"},
    {"microsoft sans serif", "DejaVu Sans"}, {"consolas", "DejaVu Sans Mono"},
    {"lucida console", "DejaVu Sans Mono"},
};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

int32_t CFont::heightForSize(int32_t size, int32_t dpi) {
    const int64_t characterHeight = static_cast<int64_t>(dpi) * size / -72;
    return static_cast<int32_t>(std::trunc(static_cast<double>(characterHeight) * 0.6));
}

int32_t CFont::sizeForCellHeight(int32_t cellHeight, int32_t dpi) {
    if (dpi == 0)
        dpi = 72;
    const int64_t points = static_cast<int64_t>(cellHeight) * 72 / dpi;
    return static_cast<int32_t>(std::trunc(static_cast<double>(points) / 0.6));
}

String CFont::substituteFace(const String& name) {
    const std::string utf8 = toUtf8(name);
    for (const FaceSubstitute& substitute : kSubstitutes) {
        if (equalsIgnoringCase(utf8, substitute.windowsFace))
            return fromUTF8(std::string_view(substitute.face));
    }
    return name;
}

CFont::CFont(PangoFontDescription* description, int32_t style, int32_t quality)
    : description(description), style(style), quality(quality == 0 || quality == 1 ? quality : -1) {
    pixelHeight = roundPixels(pango_font_description_get_size(description));
    PangoContext* context = createMeasuringContext(isAntialiased());
    PangoFont* font = pango_font_map_load_font(pango_cairo_font_map_get_default(), context, description);
    if (font) {
        PangoFontDescription* actual = pango_font_describe(font);
        if (const char* family = pango_font_description_get_family(actual))
            name = fromUTF8(std::string_view(family));
        pango_font_description_free(actual);
        g_object_unref(font);
    }
    if (name->getLength() == 0) {
        if (const char* family = pango_font_description_get_family(description))
            name = fromUTF8(std::string_view(family));
    }
    PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
    ascent = roundPixels(pango_font_metrics_get_ascent(metrics));
    descent = roundPixels(pango_font_metrics_get_descent(metrics));
    externalLeading = std::max(0, roundPixels(pango_font_metrics_get_height(metrics)) - ascent - descent);
    pango_font_metrics_unref(metrics);
    g_object_unref(context);
    // The style as the chosen face carries it; underline and strike-out are drawing attributes.
    int32_t reported = style & (IFont::kUnderline | IFont::kStrikeOut);
    if (pango_font_description_get_weight(description) >= PANGO_WEIGHT_BOLD)
        reported |= IFont::kBold;
    if (pango_font_description_get_style(description) != PANGO_STYLE_NORMAL)
        reported |= IFont::kItalic;
    this->style = reported;
    size = sizeForCellHeight(ascent + descent);
}

CFont::~CFont() {
    pango_font_description_free(description);
}

P<IFont> CFont::derive(int32_t newSize, int32_t newStyle) {
    if (newSize == -1)
        newSize = size;
    if (newStyle == -1)
        newStyle = style;
    PangoFontDescription* copy = pango_font_description_copy(description);
    const int32_t height = std::abs(heightForSize(newSize));
    pango_font_description_set_absolute_size(copy, std::max(height, 1) * PANGO_SCALE);
    pango_font_description_set_weight(copy, (newStyle & IFont::kBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(copy, (newStyle & IFont::kItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return create<CFont>(copy, newStyle, quality);
}

}  // namespace zimra::gui::wx
