// A media type of the form type "/" subtype, made from its text or from a file extension.
#include "zimra/CMimeType.h"

#include <string>

#include "zimra/CException.h"
#include "zimra/CMimeTypeTable.h"
#include "zimra/CStringTokenizerEnum.h"
#include "zimra/StringConversion.h"
#include "zimra/TNullString.h"

namespace zimra {

namespace {

std::u16string unitsOf(const String& text) {
    const String wide = toWCharEncoded(text);
    return std::u16string(reinterpret_cast<const char16_t*>(wide->getData()),
                          static_cast<size_t>(wide->getByteLength()) / 2);
}

String stringOf(const std::u16string& units) {
    static const char16_t empty[1] = {0};
    return fromWChar(units.empty() ? empty : units.data(), static_cast<int32_t>(units.size()));
}

// The MIME type of an extension text. Every extension of the table is ASCII, so a text with any other
// character has none; converting such a text to the code page first would drop what the code page cannot
// hold and could turn it into a listed extension.
String mimeTypeOfExtension(const String& extension) {
    static const CMimeTypeTable table;
    std::string key;
    for (const char16_t unit : unitsOf(extension)) {
        if (unit >= 128)
            return String(getEmptyUTF8String());
        key.push_back(static_cast<char>(unit));
    }
    const std::string mimeType = table.getMimeType(key);
    return fromCodePage(mimeType.c_str(), static_cast<int32_t>(mimeType.size()));
}

}  // namespace

CMimeType::CMimeType() : type(getEmptyUTF8String()), subtype(getEmptyUTF8String()) {}

CMimeType::CMimeType(const CMimeType& other) : IBase(), CObject(), type(other.type), subtype(other.subtype) {}

CMimeType::CMimeType(const String& type, const String& subtype) : type(type), subtype(subtype) {}

CMimeType::CMimeType(const String& given) : CMimeType() {
    const std::u16string units = unitsOf(given);
    const String text = !units.empty() && units[0] == u'.' ? mimeTypeOfExtension(given) : given;
    CStringTokenizerEnum tokenizer(text, u'/');
    if (tokenizer.countTokens() != 2)
        throw CException(stringOf(u"Incomplete Mimetype: " + unitsOf(text)), String());
    type = stringOf(unitsOf(tokenizer.nextToken()));
    subtype = stringOf(unitsOf(tokenizer.nextToken()));
}

CMimeType::~CMimeType() = default;

bool CMimeType::isEmpty() const { return type->isEmpty() && subtype->isEmpty(); }

String CMimeType::toString() const { return stringOf(unitsOf(type) + u"/" + unitsOf(subtype)); }

}  // namespace zimra
