// The framework's URI value: parsing, building from parts, escaping, resolving and relativising.
#include "zimra/CURI.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StringTranscoder.h"
#include "zimra/CArray.h"
#include "zimra/CCharIterator.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CParseError.h"
#include "zimra/CUnicodeTable.h"
#include "zimra/CharCodec.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace zimra {

void IURI::unsupported(const char* operation) const {
    throw CMethodNotImplementedError(String(operation), this, &typeid(*this));
}

namespace {

// The text work is done on UTF-16 units: every delimiter of the grammar is ASCII, and no unit of a
// surrogate pair can be mistaken for one. An absent part is an empty optional.
using Units = std::u16string;
using Text = std::optional<Units>;

constexpr char16_t kUserInfoAllowed[] = u";:,&=+$";
constexpr char16_t kPathAllowed[] = u";:,/@&=+$";
constexpr char16_t kQueryAllowed[] = u";:,/?@&=+$";
constexpr char16_t kFragmentAllowed[] = u";:,/?@&=+$";

constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendCodePoint(Units& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// The code point at i of valid UTF-16, and its unit count.
uint32_t codePointAt(std::u16string_view text, size_t i, size_t& units) {
    const uint32_t unit = text[i];
    if (codec::isHighSurrogate(unit) && i + 1 < text.size() && codec::isLowSurrogate(text[i + 1])) {
        units = 2;
        return codec::combineSurrogates(unit, text[i + 1]);
    }
    units = 1;
    return unit;
}

// The characters of any string as valid UTF-16; units its encoding cannot decode are left out, as every
// string operation leaves them out.
Units unitsOf(const String& text) {
    Units out;
    if (text->isNull() || text->isEmpty())
        return out;
    out.reserve(static_cast<size_t>(text->getLength()));
    CCharIterator it;
    it.start(*text);
    while (it.step()) {
        const uint32_t cp = it.getChar();
        if (cp <= 0x10FFFF && !codec::isSurrogate(cp))
            appendCodePoint(out, cp);
    }
    return out;
}

Text textOf(const String& text) {
    if (text->isNull())
        return std::nullopt;
    return unitsOf(text);
}

String stringOf(std::u16string_view units) {
    static const char16_t empty[1] = {0};
    // A string's byte length is a signed 32-bit count.
    if (units.size() > 0x3FFFFFFF)
        detail::throwTextTooLong();
    return fromWChar(units.empty() ? empty : units.data(), static_cast<int32_t>(units.size()));
}

String stringOfText(const Text& text) { return text ? stringOf(*text) : String(); }

bool isUnreserved(char16_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::u16string_view(u"-_.!~*'()").find(c) != std::u16string_view::npos;
}

bool inSet(const char16_t* set, char16_t c) {
    if (!set)
        return false;
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

void appendEscape(Units& out, uint32_t byte) {
    out.push_back(u'%');
    out.push_back(static_cast<char16_t>(kHexDigits[(byte >> 4) & 0xF]));
    out.push_back(static_cast<char16_t>(kHexDigits[byte & 0xF]));
}

Units escapeUnits(std::u16string_view text, const char16_t* allowed) {
    Units out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c >= 128 || isUnreserved(c) || inSet(allowed, c))
            out.push_back(c);
        else
            appendEscape(out, c);
    }
    return out;
}

Text escapeText(const Text& text, const char16_t* allowed) {
    if (!text)
        return std::nullopt;
    return escapeUnits(*text, allowed);
}

void appendUtf8Escapes(Units& out, uint32_t cp) {
    uint8_t bytes[4];
    const int32_t count = utf8Encode(cp, bytes, 4, 0);
    for (int32_t i = 0; i < count; ++i)
        appendEscape(out, bytes[i]);
}

int hexValue(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The byte of the escape at i, or -1 when none starts there.
int escapeAt(std::u16string_view text, size_t i) {
    if (i + 2 >= text.size() || text[i] != u'%')
        return -1;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The byte count a UTF-8 lead byte announces; 0 for a byte that leads no sequence.
int sequenceLength(int lead) {
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// U+0000 is never produced: a path that reached the operating system with it would be cut short there, so
// its escapes stay as they are. An escaped UTF-16 surrogate is no character either and is read byte by byte.
Units unescapeUnits(std::u16string_view text, int32_t minimum) {
    Units out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const int byte = escapeAt(text, i);
        if (byte < 0) {
            out.push_back(text[i++]);
            continue;
        }
        uint32_t value = static_cast<uint32_t>(byte);
        size_t replaced = 3;
        if (const int count = sequenceLength(byte); count > 1) {
            uint8_t bytes[4] = {static_cast<uint8_t>(byte), 0, 0, 0};
            bool complete = true;
            for (int k = 1; k < count && complete; ++k) {
                const int next = escapeAt(text, i + 3 * static_cast<size_t>(k));
                complete = next >= 0;
                bytes[k] = static_cast<uint8_t>(next);
            }
            uint32_t cp = 0;
            if (complete && utf8Decode(cp, bytes, count, 0) == count && cp != 0 && !codec::isSurrogate(cp)) {
                value = cp;
                replaced = 3 * static_cast<size_t>(count);
            }
        }
        if (value != 0 && static_cast<int64_t>(value) >= minimum) {
            appendCodePoint(out, value);
            i += replaced;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

String decoded(const String& raw) {
    if (raw->isNull())
        return String();
    return stringOf(unescapeUnits(unitsOf(raw), 0));
}

// Splits at every separator the way the framework's tokenizer does: a separator at the very end adds no
// piece, two in a row give an empty one, and the empty text gives none.
std::vector<std::u16string_view> tokens(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::u16string_view::npos)
            end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// Drops "." segments, then lets each ".." cancel the segment before it; a ".." with nothing to cancel (at
// the start, after the leading "/" or after another such "..") stays. Done on the list of segments, so that
// a long text of dot segments costs no more than its length.
Units removeDotSegments(std::u16string_view text) {
    std::vector<std::u16string_view> segments;
    size_t start = 0;
    for (;;) {
        const size_t slash = text.find(u'/', start);
        if (slash == std::u16string_view::npos) {
            segments.push_back(text.substr(start));
            break;
        }
        segments.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }

    // A final "." leaves the folder's trailing "/".
    std::vector<std::u16string_view> undotted;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i] != u".")
            undotted.push_back(segments[i]);
        else if (i + 1 == segments.size())
            undotted.push_back(std::u16string_view());
    }

    std::vector<std::u16string_view> kept;
    size_t cancelable = 0;  // kept segments from this index on may be cancelled
    for (size_t i = 0; i < undotted.size(); ++i) {
        const std::u16string_view segment = undotted[i];
        const bool last = i + 1 == undotted.size();
        if (segment != u"..") {
            kept.push_back(segment);
            // An empty first segment followed by more is the leading "/", which nothing cancels.
            if (kept.size() == 1 && segment.empty() && !last)
                cancelable = 1;
        } else if (kept.size() > cancelable) {
            kept.pop_back();
            if (last)
                kept.push_back(std::u16string_view());
        } else {
            kept.push_back(segment);
            cancelable = kept.size();
        }
    }

    Units out;
    out.reserve(text.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out.push_back(u'/');
        out.append(kept[i]);
    }
    return out;
}

bool startsWith(const Text& text, char16_t c) { return text && !text->empty() && (*text)[0] == c; }

uint32_t foldCase(uint32_t cp) {
    return static_cast<uint32_t>(static_cast<int64_t>(cp) + gUnicodeTable.getLowerDelta(cp));
}

// Whether pattern occurs in text at index `at`, ignoring case; both are valid UTF-16.
bool matchesAtNoCase(std::u16string_view text, size_t at, std::u16string_view pattern, size_t& end) {
    size_t i = at;
    size_t j = 0;
    while (j < pattern.size()) {
        if (i >= text.size())
            return false;
        size_t textUnits = 0;
        size_t patternUnits = 0;
        const uint32_t a = codePointAt(text, i, textUnits);
        const uint32_t b = codePointAt(pattern, j, patternUnits);
        if (a != b && foldCase(a) != foldCase(b))
            return false;
        i += textUnits;
        j += patternUnits;
    }
    end = i;
    return true;
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    size_t end = 0;
    return matchesAtNoCase(a, 0, b, end) && end == a.size();
}

// The port of an authority: a decimal number that an int32 holds, else -1.
int32_t portOf(std::u16string_view text) {
    if (text.empty())
        return -1;
    int64_t value = 0;
    for (const char16_t c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
        if (value > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(value);
}

// A port given to the parts constructor: an optional sign and decimal digits, all of the text, within int32.
int32_t parsePortArgument(std::u16string_view text) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        i = 1;
    }
    if (i == text.size())
        throw CParseError(String("Error parsing integer."));
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < '0' || c > '9')
            throw CParseError(String("Error parsing integer."));
        value = value * 10 + (c - '0');
        if (value > int64_t(INT32_MAX) + 1)
            throw CParseError(String("Error parsing integer."));
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        throw CParseError(String("Error parsing integer."));
    return static_cast<int32_t>(value);
}

// The base's folder followed by the reference path, without dot segments. Under an authority the path
// must begin with "/", or its first segment would join the host.
Text mergePaths(const Text& basePath, const Text& referencePath, bool underAuthority) {
    if (!basePath) {
        if (underAuthority && referencePath && !referencePath->empty())
            return removeDotSegments(u"/" + *referencePath);
        return referencePath;
    }
    const size_t slash = basePath->rfind(u'/');
    Units merged = slash == Units::npos ? Units() : basePath->substr(0, slash + 1);
    if (referencePath)
        merged += *referencePath;
    return removeDotSegments(merged);
}

// The raw path's segments as relativisation compares them: one leading "/" dropped.
std::vector<Units> pathSegments(const String& rawPath) {
    std::vector<Units> segments;
    const Units units = unitsOf(rawPath);
    std::u16string_view rest(units);
    if (!rest.empty() && rest[0] == u'/')
        rest.remove_prefix(1);
    for (const std::u16string_view piece : tokens(rest, u'/'))
        segments.emplace_back(piece);
    return segments;
}

bool sameText(const String& a, const String& b) {
    if (a->isNull() || b->isNull())
        return a->isNull() && b->isNull();
    return unitsOf(a) == unitsOf(b);
}

}  // namespace

CURI::CURI() = default;

CURI::CURI(const CURI& other) : IBase(), IURI(), CObject() { assign(other); }

CURI::CURI(const IURI& base, const IURI& reference) {
    assign(reference);
    resolve(base);
}

CURI::CURI(const IURI& other) { assign(other); }

CURI::CURI(const String& schemeText, const String& pathText, const String& hostText, const String& portArgument,
           const String& userInfoText, const String& queryText, const String& fragmentText) {
    scheme = schemeText;
    relative = scheme->isNull();
    hierarchical = true;
    if (!userInfoText->isNull())
        rawUserInfo = stringOf(escapeUnits(unitsOf(userInfoText), kUserInfoAllowed));
    host = hostText;
    portText = portArgument;
    port = portText->isNull() ? -1 : parsePortArgument(unitsOf(portText));

    if (!rawUserInfo->isNull() || !host->isNull() || !portText->isNull()) {
        Units text;
        if (!rawUserInfo->isNull())
            text += unitsOf(rawUserInfo) + u"@";
        text += unitsOf(host);
        if (!portText->isNull())
            text += u":" + unitsOf(portText);
        rawAuthority = stringOf(text);
    }
    if (!pathText->isNull()) {
        Units units = unitsOf(pathText);
        // Under any authority, not only under a host: "s://user@" followed by "x" would read as host "x".
        if (!rawAuthority->isNull() && (units.empty() || units[0] != u'/'))
            units.insert(units.begin(), u'/');
        rawPath = stringOf(removeDotSegments(escapeUnits(units, kPathAllowed)));
        splitPath();
    }
    rawQuery = stringOfText(escapeText(textOf(queryText), kQueryAllowed));
    rawFragment = stringOfText(escapeText(textOf(fragmentText), kFragmentAllowed));
    rebuildSchemeSpecificPart();
    decodeParts();
}

CURI::CURI(const String& text) { parse(text); }

CURI::~CURI() = default;

CURI& CURI::operator=(const CURI& other) {
    assign(other);
    return *this;
}

CURI& CURI::operator=(const IURI& other) {
    assign(other);
    return *this;
}

void CURI::assign(const IURI& other) {
    scheme = other.getScheme();
    rawSchemeSpecificPart = other.getRawSchemeSpecificPart();
    schemeSpecificPart = other.getSchemeSpecificPart();
    rawAuthority = other.getRawAuthority();
    authority = other.getAuthority();
    rawUserInfo = other.getRawUserInfo();
    userInfo = other.getUserInfo();
    host = other.getHost();
    portText = other.getPortText();
    port = other.getPort();
    rawPath = other.getRawPath();
    path = other.getPath();
    rawFileName = other.getRawFileName();
    fileName = other.getFileName();
    rawName = other.getRawName();
    name = other.getName();
    rawExtension = other.getRawExtension();
    extension = other.getExtension();
    rawParent = other.getRawParent();
    parent = other.getParent();
    rawQuery = other.getRawQuery();
    query = other.getQuery();
    rawFragment = other.getRawFragment();
    fragment = other.getFragment();
    relative = other.isRelative();
    hierarchical = other.isHierarchical();
}

void CURI::setQuery(const String& text) {
    rawQuery = stringOfText(escapeText(textOf(text), kQueryAllowed));
    // A U+0000 in the given text is kept escaped, as decoding would keep it.
    const Text units = textOf(text);
    query = units && units->find(u'\0') != Units::npos ? decoded(rawQuery) : text;
}

void CURI::parse(const String& text) {
    Units units = unitsOf(text);
    // A U+0000 is no URI character; kept as its escape it cannot reach a decoded part.
    for (size_t at = units.find(u'\0'); at != Units::npos; at = units.find(u'\0', at + 3))
        units.replace(at, 1, u"%00");
    units = unescapeUnits(units, 128);

    std::u16string_view ssp(units);
    const size_t delimiter = ssp.find_first_of(u":/?#");
    if (delimiter != std::u16string_view::npos && ssp[delimiter] == u':') {
        scheme = stringOf(ssp.substr(0, delimiter));
        ssp.remove_prefix(delimiter + 1);
        relative = false;
    } else {
        relative = true;
    }
    rawSchemeSpecificPart = stringOf(ssp);

    if (!relative && (ssp.empty() || ssp[0] != u'/')) {
        hierarchical = false;
        rawPath = stringOf(ssp);
    } else {
        hierarchical = true;
        size_t position = 0;
        bool relativePath = false;
        if (ssp.substr(0, 2) == u"//") {
            const size_t end = ssp.find_first_of(u"/?#", 2);
            rawAuthority = stringOf(ssp.substr(2, end == std::u16string_view::npos ? ssp.npos : end - 2));
            splitAuthority();
            position = end;
        } else if (relative && (ssp.empty() || ssp[0] != u'/')) {
            relativePath = true;
        }
        if (position != std::u16string_view::npos &&
            (relativePath || (position < ssp.size() && ssp[position] == u'/'))) {
            const size_t end = ssp.find_first_of(u"?#", position);
            const std::u16string_view pathUnits =
                ssp.substr(position, end == std::u16string_view::npos ? ssp.npos : end - position);
            if (!pathUnits.empty())
                rawPath = stringOf(pathUnits);
            position = end;
        }
        if (position != std::u16string_view::npos && position < ssp.size() && ssp[position] == u'?') {
            const size_t end = ssp.find(u'#', position + 1);
            rawQuery = stringOf(
                ssp.substr(position + 1, end == std::u16string_view::npos ? ssp.npos : end - position - 1));
            position = end;
        }
        if (position != std::u16string_view::npos && position < ssp.size() && ssp[position] == u'#')
            rawFragment = stringOf(ssp.substr(position + 1));
    }

    if (!rawPath->isNull())
        splitPath();
    decodeParts();
    if (!path->isNull())
        path = stringOf(removeDotSegments(unitsOf(path)));
}

void CURI::splitAuthority() {
    rawUserInfo = String();
    host = String();
    portText = String();
    port = -1;
    if (rawAuthority->isNull())
        return;
    const Units units = unitsOf(rawAuthority);
    const std::u16string_view text(units);
    size_t hostStart = 0;
    if (const size_t at = text.find(u'@'); at != std::u16string_view::npos) {
        rawUserInfo = stringOf(text.substr(0, at));
        hostStart = at + 1;
    }
    const size_t colon = text.find_last_of(u":]");
    if (colon == std::u16string_view::npos || colon < hostStart || text[colon] == u']') {
        host = stringOf(text.substr(hostStart));
        return;
    }
    host = stringOf(text.substr(hostStart, colon - hostStart));
    const std::u16string_view portUnits = text.substr(colon + 1);
    port = portOf(portUnits);
    if (port < 0) {
        // Not a port: nothing of the authority is believed, though its text stays as written.
        rawUserInfo = String();
        host = String();
        return;
    }
    portText = stringOf(portUnits);
}

void CURI::splitPath() {
    rawFileName = String();
    rawName = String();
    rawExtension = String();
    rawParent = String();
    if (rawPath->isNull())
        return;
    const Units units = unitsOf(rawPath);
    const std::u16string_view text(units);
    if (!text.empty() && text.back() == u'/') {
        if (text.size() < 2) {
            rawParent = stringOf(text);
            return;
        }
        const size_t slash = text.rfind(u'/', text.size() - 2);
        if (slash != std::u16string_view::npos) {
            rawName = stringOf(text.substr(slash + 1, text.size() - 2 - slash));
            rawParent = stringOf(text.substr(0, slash + 1));
        }
        return;
    }
    const size_t slash = text.rfind(u'/');
    const std::u16string_view file = slash == std::u16string_view::npos ? text : text.substr(slash + 1);
    rawFileName = stringOf(file);
    rawName = rawFileName;
    if (const size_t dot = file.rfind(u'.'); dot != std::u16string_view::npos)
        rawExtension = stringOf(file.substr(dot));
    if (slash != std::u16string_view::npos)
        rawParent = stringOf(text.substr(0, slash + 1));
}

void CURI::rebuildSchemeSpecificPart() {
    Units text;
    if (!rawAuthority->isNull())
        text += u"//" + unitsOf(rawAuthority);
    text += unitsOf(rawPath);
    if (!rawQuery->isNull())
        text += u"?" + unitsOf(rawQuery);
    if (!rawFragment->isNull())
        text += u"#" + unitsOf(rawFragment);
    rawSchemeSpecificPart = stringOf(text);
}

void CURI::decodeParts() {
    schemeSpecificPart = decoded(rawSchemeSpecificPart);
    authority = decoded(rawAuthority);
    userInfo = decoded(rawUserInfo);
    path = decoded(rawPath);
    fileName = decoded(rawFileName);
    name = decoded(rawName);
    extension = decoded(rawExtension);
    parent = decoded(rawParent);
    query = decoded(rawQuery);
    fragment = decoded(rawFragment);
}

String CURI::toString() const {
    Units text;
    if (!scheme->isNull())
        text += unitsOf(scheme) + u":";
    if (!rawAuthority->isNull())
        text += u"//" + unitsOf(rawAuthority);
    text += unitsOf(rawPath);
    if (!rawQuery->isNull())
        text += u"?" + unitsOf(rawQuery);
    if (!rawFragment->isNull())
        text += u"#" + unitsOf(rawFragment);
    return stringOf(text);
}

bool CURI::isEmpty() const {
    return scheme->isNull() && userInfo->isNull() && host->isNull() && portText->isNull() && query->isNull() &&
           fragment->isNull() && path->isEmpty();
}

bool CURI::isFolderPath() const {
    const Units units = unitsOf(path);
    return !units.empty() && units.back() == u'/';
}

bool CURI::isScheme(const String& other) const {
    return !scheme->isNull() && equalsNoCase(unitsOf(scheme), unitsOf(other));
}

bool CURI::isExtension(const String& other) const {
    if (extension->isNull())
        return other->isEmpty();
    return equalsNoCase(unitsOf(extension), unitsOf(other));
}

P<IURI> CURI::getParentURI() const {
    if (parent->isNull())
        return nullptr;
    return create<CURI>(scheme, parent, host, portText, userInfo, query, fragment);
}

P<IURI> CURI::getFolderURI() const {
    if (isFolderPath())
        return clone();
    return getParentURI();
}

P<IEnum> CURI::getQueryParameterNames() const {
    const P<CArray> names = create<CArray>(10);
    const Units units = unitsOf(query);
    for (const std::u16string_view piece : tokens(units, u'&')) {
        const String nameText = stringOf(piece.substr(0, piece.find(u'=')));
        names->add(P<IBase>(nameText.getPointer()));
    }
    return names->createEnum();
}

String CURI::getQueryParameter(const String& parameter) const {
    if (query->isNull())
        return String();
    const Units units = unitsOf(query);
    const Units wanted = unitsOf(parameter);
    size_t candidate = 0;
    for (;;) {
        size_t end = 0;
        if (matchesAtNoCase(units, candidate, wanted, end) && end < units.size() && units[end] == u'=') {
            const size_t valueEnd = units.find(u'&', end + 1);
            const std::u16string_view value = std::u16string_view(units).substr(
                end + 1, valueEnd == Units::npos ? Units::npos : valueEnd - end - 1);
            return stringOf(unescapeUnits(value, 0));
        }
        const size_t ampersand = units.find(u'&', candidate);
        if (ampersand == Units::npos)
            return String();
        candidate = ampersand + 1;
    }
}

bool CURI::isRoot() const { return unitsOf(path) == u"/" && !path->isNull(); }

bool CURI::isParentRoot() const { return unitsOf(parent) == u"/" && !parent->isNull(); }

void CURI::resolve(const IURI& base) {
    if (!relative)
        return;
    if (scheme->isNull() && authority->isNull() && path->isNull() && query->isNull()) {
        // An empty reference or a fragment alone: the base itself, with the reference's fragment.
        const String keptRawFragment = rawFragment;
        const String keptFragment = fragment;
        assign(base);
        rawFragment = keptRawFragment;
        fragment = keptFragment;
        rebuildSchemeSpecificPart();
        schemeSpecificPart = decoded(rawSchemeSpecificPart);
    } else {
        if (base.hasScheme())
            scheme = base.getScheme();
        if (authority->isNull()) {
            if (base.hasAuthority())
                rawAuthority = base.getRawAuthority();
            if (rawPath->isNull() || !startsWith(textOf(rawPath), u'/')) {
                rawPath = stringOfText(mergePaths(textOf(base.getRawPath()), textOf(rawPath), !rawAuthority->isNull()));
                splitPath();
            }
            rebuildSchemeSpecificPart();
            splitAuthority();
            decodeParts();
        }
    }
    if (!scheme->isNull())
        relative = false;
}

void CURI::makeRelativeTo(const IURI& base) {
    if (relative || !base.hasScheme() || !sameText(scheme, base.getScheme()))
        return;
    // Dropping the authority is only right when base names the same one.
    if (!sameText(rawAuthority, base.getRawAuthority()))
        return;
    const std::vector<Units> segments = pathSegments(rawPath);
    const std::vector<Units> baseSegments = pathSegments(base.getRawPath());
    const size_t common = std::min(segments.size(), baseSegments.size());
    int64_t lastEqual = -1;
    for (size_t i = 0; i < common && segments[i] == baseSegments[i]; ++i)
        lastEqual = static_cast<int64_t>(i);
    if (lastEqual < 0 && !base.isRoot())
        return;

    Units newPath;
    for (int64_t up = static_cast<int64_t>(baseSegments.size()) - 1 - lastEqual; up > 0; --up)
        newPath += u"../";
    for (size_t i = static_cast<size_t>(lastEqual + 1); i < segments.size(); ++i)
        newPath += segments[i] + u"/";
    if (!isFolderPath() && !newPath.empty())
        newPath.pop_back();

    scheme = String();
    rawAuthority = String();
    relative = true;
    rawPath = newPath.empty() ? String() : stringOf(newPath);
    splitPath();
    rebuildSchemeSpecificPart();
    splitAuthority();
    decodeParts();
}

P<IURI> CURI::clone() const { return create<CURI>(*this); }

String CURI::toEncodedString() const { return escapeNonASCII(toString()); }

String CURI::toUTF8String() const { return toUTF8(toString()); }

bool CURI::equals(const IURI* other) const { return other && equals(*other); }

bool CURI::equals(const IURI& other) const { return unitsOf(toString()) == unitsOf(other.toString()); }

P<CURI> createURI(const String& text) { return create<CURI>(text); }

String escape(const String& text, const char16_t* allowed) {
    if (text->isNull())
        return text;
    return stringOf(escapeUnits(unitsOf(text), allowed));
}

String escape(const String& text) { return escape(text, u""); }

String escapeChar(uint32_t codePoint) {
    Units out;
    appendUtf8Escapes(out, codePoint);
    return stringOf(out);
}

String escapeNonASCII(const String& text) {
    if (text->isNull())
        return text;
    const Units units = unitsOf(text);
    Units out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        size_t count = 0;
        const uint32_t cp = codePointAt(units, i, count);
        if (cp < 128)
            out.push_back(units[i]);
        else
            appendUtf8Escapes(out, cp);
        i += count;
    }
    return stringOf(out);
}

String unescape(const String& text, int32_t minimum) {
    if (text->isNull())
        return text;
    return stringOf(unescapeUnits(unitsOf(text), minimum));
}

}  // namespace zimra
