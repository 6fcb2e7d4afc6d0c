// The icon factory of this system: icons of the freedesktop icon theme, picture files and embedded pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IIconFactory.h"
#include "zimra/String.h"
#include "zimra/posix/CIcon.h"

namespace zimra::posix {

// Theme icons are looked up as ROOT/THEME/<size>x<size>/<context>/NAME.png in each icon root folder, for
// the theme, the themes it inherits and last "hicolor"; the nearest other size and the "scalable" SVG
// serve when the size is missing. A name that is not found is tried without its last dash-separated
// part ("folder-open" falls back to "folder"); a MIME type falls back to the generic icon of its kind
// ("audio/mpeg": "audio-mpeg", then "audio-x-generic") and last to "unknown".
class CIconFactory : public CObject, public virtual IIconFactory {
public:
    // The roots of the freedesktop base folders ($XDG_DATA_HOME/icons, ~/.icons, each of $XDG_DATA_DIRS
    // with "/icons", and /usr/share/pixmaps for lone pictures) and the theme "Adwaita".
    CIconFactory();
    CIconFactory(std::vector<std::string> iconRoots, std::string theme);

    P<IIcon> getIcon(const IURI& uri, int32_t width, int32_t height) override;
    P<IIcon> tryGetIcon(const IURI& uri, int32_t width, int32_t height) override;
    P<IURI> getStockIconUri(int32_t number) override;
    P<IURI> makeEmbeddedIconUri(const void* pixels, int32_t stride, int32_t height) override;

    // The picture file of the first of the names the theme has, empty when none; size in pixels.
    std::string findThemeIcon(const std::vector<std::string>& names, int32_t size) const;
    // The icon names a MIME type is looked up by, the most specific first.
    static std::vector<std::string> mimeIconNames(const std::string& mimeType);
    // The pixels of the Base64 text of an "embeddedresourceicon" URI. CParseError for text that is no
    // Base64, is cut short, or gives a width or height outside 1 to 4,096.
    static P<CIcon> decodeEmbeddedIcon(const String& text);

    static constexpr int32_t kMaxEmbeddedSide = 4096;

private:
    std::vector<std::string> themeChain() const;

    std::vector<std::string> roots;
    std::string theme;
};

}  // namespace zimra::posix
