// The process-wide maker of icons from icon URIs, of stock icon URIs and of self-contained pixel icon URIs.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IIcon.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

// Icon URIs name icons so that they can be stored and loaded later:
//   "themeicon:NAME"             an icon of the freedesktop icon theme by its name ("folder-open");
//   "mimeicon:TYPE/SUBTYPE"      the theme's icon of a MIME type, or of its generic kind;
//   "iconfile:PATH"              a picture file;
//   "embeddedresourceicon:TEXT"  pixels packed by makeEmbeddedIconUri;
//   "winsysicon:N", "winresicon:MODULE,N"  icons of the system's image list and of program resources,
//                                which this system does not have;
//   a "file" URI                 a picture file.
class IIconFactory : public virtual IBase {
public:
    // As tryGetIcon; CError "Error loading icon " and the URI's text when there is no icon.
    virtual P<IIcon> getIcon(const IURI& uri, int32_t width, int32_t height) = 0;
    // Null when the URI gives no icon. CParseError for a "winsysicon" URI whose index is not an integer.
    virtual P<IIcon> tryGetIcon(const IURI& uri, int32_t width, int32_t height) = 0;
    // The URI of a stock icon by its number; numbers without an icon of their own give the unknown file's.
    virtual P<IURI> getStockIconUri(int32_t number) = 0;
    // Packs rows of 32-bit pixels (blue, green, red, alpha) into an "embeddedresourceicon" URI: the width
    // is |stride| / 4; pixels points at the top row and a negative stride walks a bottom-up bitmap upwards.
    // CInvalidArgError for null pixels, a stride below 4 bytes or a height below 1.
    virtual P<IURI> makeEmbeddedIconUri(const void* pixels, int32_t stride, int32_t height) = 0;
};

// get<IIconFactory>(): the platform's icon factory.
template <>
P<IIconFactory>& createSingleton<IIconFactory>(P<IIconFactory>& out);

// The process-wide icon factory.
P<IIconFactory> getIconFactory();

}  // namespace zimra
