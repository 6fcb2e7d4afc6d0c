// Fuzz target: arbitrary text parsed as a URI, printed, resolved against a fixed base and made relative to it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace {

std::u16string unitsOf(const zimra::String& text) {
    const zimra::String wide = zimra::toWCharEncoded(text);
    return std::u16string(reinterpret_cast<const char16_t*>(wide->getData()),
                          static_cast<size_t>(wide->getByteLength()) / 2);
}

// No decoded part may carry U+0000.
void checkNoNul(const zimra::IURI& uri) {
    for (const zimra::String& part :
         {uri.getSchemeSpecificPart(), uri.getAuthority(), uri.getUserInfo(), uri.getPath(), uri.getFileName(),
          uri.getName(), uri.getExtension(), uri.getParent(), uri.getQuery(), uri.getFragment()}) {
        if (unitsOf(part).find(u'\0') != std::u16string::npos)
            __builtin_trap();
    }
}

void exercise(const zimra::String& text) {
    static const zimra::P<zimra::CURI> base = zimra::createURI(zimra::String("http://a/b/c/d;p?q"));
    static const zimra::P<zimra::CURI> folder = zimra::createURI(zimra::String("http://a/b/"));

    const zimra::P<zimra::CURI> uri = zimra::createURI(text);
    checkNoNul(*uri);
    // A printed URI parses back to the same text.
    const zimra::String printed = uri->toString();
    if (unitsOf(zimra::createURI(printed)->toString()) != unitsOf(printed))
        __builtin_trap();
    uri->toEncodedString();
    uri->getQueryParameterNames();
    uri->getQueryParameter(zimra::String("a"));
    if (const zimra::P<zimra::IURI> parent = uri->getParentURI())
        checkNoNul(*parent);

    const zimra::P<zimra::CURI> resolved = zimra::create<zimra::CURI>(*base, *uri);
    checkNoNul(*resolved);
    if (uri->isRelative() && resolved->isRelative())
        __builtin_trap();  // the base has a scheme
    resolved->makeRelativeTo(*folder);
    checkNoNul(*resolved);
    resolved->resolve(*folder);
    checkNoNul(*resolved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    const char* text = size ? reinterpret_cast<const char*>(data) : "";
    exercise(zimra::fromUTF8(text, static_cast<int32_t>(size)));
    exercise(zimra::fromUTF16(data ? data : reinterpret_cast<const uint8_t*>(""), static_cast<int32_t>(size & ~size_t(1))));
    return 0;
}
