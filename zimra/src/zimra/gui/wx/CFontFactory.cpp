// The global font factory: framework font descriptions become Pango fonts.
#include "zimra/gui/wx/CFontFactory.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "../TextUnits.h"
#include "PangoSupport.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/wx/CFont.h"

namespace zimra::gui::wx {
namespace {

constexpr size_t kMaximumFaceUnits = 31;
// The size of the system's dialog font in the framework's unit (a cell of 11 to 12 pixels).
constexpr int32_t kDefaultGuiFontSize = 13;

std::string faceOf(const String& name) {
    std::u16string units = toU16(name);
    if (units.size() > kMaximumFaceUnits)
        units.resize(kMaximumFaceUnits);
    return toUtf8(fromU16(units));
}

bool familyInstalled(const std::string& face) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), face.c_str()) == 0;
    g_free(families);
    return found;
}

}  // namespace

P<IFont> CFontFactory::createFont(const String& name, int32_t size, int32_t style, int32_t quality) {
    const std::string face = faceOf(CFont::substituteFace(fromU16(toU16(name).substr(0, kMaximumFaceUnits))));
    if (face.empty() || face.find(',') != std::string::npos)
        throw CError(String("Error creating font '") + name + "'.", String(""));
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.c_str());
    const int32_t height = std::abs(CFont::heightForSize(size));
    pango_font_description_set_absolute_size(description, std::max(height, 1) * PANGO_SCALE);
    pango_font_description_set_weight(description, (style & IFont::kBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, (style & IFont::kItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // A new font never strikes out: only derived fonts take that bit.
    return create<CFont>(description, style & ~IFont::kStrikeOut, quality);
}

bool CFontFactory::fontExists(const String& name) {
    const std::string face = faceOf(name);
    if (face.empty())
        return false;
    return familyInstalled(face) || familyInstalled(faceOf(CFont::substituteFace(fromUTF8(face))));
}

P<IFont> CFontFactory::getDefaultGuiFont() {
    P<IFontFactory>& factory = CGlobalObjFactory::get<IFontFactory>();
    auto* own = cast<CFontFactory>(factory.get());
    if (!own)
        return factory->createFont(String("Tahoma"), kDefaultGuiFontSize, 0, -1);
    if (!own->defaultGuiFont)
        own->defaultGuiFont = own->createFont(String("Tahoma"), kDefaultGuiFontSize, 0, -1);
    return own->defaultGuiFont;
}

}  // namespace zimra::gui::wx

namespace zimra {
template <>
P<gui::IFontFactory>& createSingleton<gui::IFontFactory>(P<gui::IFontFactory>& out) {
    out = create<gui::wx::CFontFactory>();
    return out;
}
}  // namespace zimra
