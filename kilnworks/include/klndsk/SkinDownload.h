// The skin and theme server's addresses, the texts of the download pages and the product record that
// identifies the program to the server.
#pragma once

#include <map>
#include <string>

#include "zimra/CURI.h"
#include "zimra/CVariantMap.h"
#include "zimra/P.h"

namespace klndsk {

// The server's base address, path "/": the "Internet" option "SkinServer" of the application, or the
// "SkinTestServer" one in test-server mode ("-testserver"); each has a default of its own.
zimra::P<zimra::CURI> GetSkinServerUri();
// "themes/" resolved against the server's base address.
zimra::P<zimra::CURI> GetThemesUri();
// The download pages' texts by localisation key, looked up once per process; each call returns a copy.
std::map<std::u16string, std::u16string> GetSkinDownloadTexts();
// "name", "version", "productcode", "edition" and "language", in this order.
zimra::P<zimra::CVariantMap> MakeProductInfo(const zimra::String& name, const zimra::String& version,
                                            const zimra::String& productCode, const zimra::String& edition,
                                            const zimra::String& language);

}  // namespace klndsk
