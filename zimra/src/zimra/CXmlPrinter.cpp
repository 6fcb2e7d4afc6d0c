// The printer of the framework's XML output.
#include "CXmlPrinter.h"

#include <cstdio>
#include <utility>

namespace zimra {

namespace {

// The next code point of UTF-8 text at i, moving i past it; -1 for a malformed sequence (one byte).
int64_t nextCodePoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    size_t extra = 0;
    int64_t cp = 0;
    int64_t min = 0;
    if (b >= 0xC2 && b <= 0xDF)
        extra = 1, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0)
        extra = 2, cp = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        extra = 3, cp = b & 0x07, min = 0x10000;
    else {
        ++i;
        return -1;
    }
    if (i + extra >= text.size()) {
        ++i;
        return -1;
    }
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp < min ? -1 : cp;
}

bool isAllowedCharacter(int64_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

bool isNameStart(int64_t c) {
    return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNamePart(int64_t c) {
    return isNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The length of a well-formed hexadecimal character reference of an allowed character at i, or 0.
size_t referenceLength(const std::string& text, size_t i) {
    if (text.compare(i, 3, "&#x") != 0)
        return 0;
    size_t k = i + 3;
    int64_t cp = 0;
    while (k < text.size() && isHexDigit(text[k]) && k - i < 12) {
        cp = cp * 16 + (text[k] <= '9' ? text[k] - '0' : (text[k] | 0x20) - 'a' + 10);
        ++k;
    }
    if (k == i + 3 || k >= text.size() || text[k] != ';' || !isAllowedCharacter(cp))
        return 0;
    return k + 1 - i;
}

std::string escape(const std::string& text, bool keepReferences, bool breaksAsReferences) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&':
            if (const size_t n = keepReferences ? referenceLength(text, i) : 0) {
                out.append(text, i, n);
                i += n - 1;
            } else {
                out += "&amp;";
            }
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\t':
        case '\n':
        case '\r':
            if (breaksAsReferences) {
                char reference[8];
                std::snprintf(reference, sizeof reference, "&#x%02X;", static_cast<unsigned>(c));
                out += reference;
            } else {
                out += c;
            }
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

bool isVersion(const std::string& text) {
    if (text.size() < 3 || text.compare(0, 2, "1.") != 0)
        return false;
    for (size_t i = 2; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

bool isEncodingName(const std::string& text) {
    if (text.empty() || !((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        return false;
    for (const char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    }
    return true;
}

}  // namespace

CXmlDocument::CXmlPrinter::CXmlPrinter(std::string indent, std::string lineBreak, bool useOwnEscaping,
                                       bool keepReferences)
    : useOwnEscaping(useOwnEscaping),
      keepReferences(keepReferences),
      indent(std::move(indent)),
      lineBreak(std::move(lineBreak)) {}

std::string CXmlDocument::CXmlPrinter::escapeText(const std::string& utf8, bool keep) {
    return escape(utf8, keep, false);
}

std::string CXmlDocument::CXmlPrinter::encodeText(const std::string& utf8, bool keep) {
    return escape(utf8, keep, true);
}

bool CXmlDocument::CXmlPrinter::isNameStartCharacter(int64_t codePoint) { return isNameStart(codePoint); }

bool CXmlDocument::CXmlPrinter::isNameCharacter(int64_t codePoint) { return isNamePart(codePoint); }

bool CXmlDocument::CXmlPrinter::isXmlName(const std::string& utf8) {
    if (utf8.empty())
        return false;
    size_t i = 0;
    if (!isNameStart(nextCodePoint(utf8, i)))
        return false;
    while (i < utf8.size()) {
        if (!isNamePart(nextCodePoint(utf8, i)))
            return false;
    }
    return true;
}

int64_t CXmlDocument::CXmlPrinter::findForbiddenCharacter(const std::string& utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t at = i;
        const int64_t cp = nextCodePoint(utf8, i);
        if (cp < 0)
            return static_cast<uint8_t>(utf8[at]);
        if (!isAllowedCharacter(cp))
            return cp;
    }
    return -1;
}

void CXmlDocument::CXmlPrinter::indentLine() {
    for (int i = 0; i < depth; ++i)
        buffer += indent;
}

void CXmlDocument::CXmlPrinter::breakLine() { buffer += lineBreak; }

bool CXmlDocument::CXmlPrinter::fail(std::string message) {
    if (error.empty())
        error = std::move(message);
    return false;
}

bool CXmlDocument::CXmlPrinter::checkText(const std::string& utf8, const char* what) {
    const int64_t bad = findForbiddenCharacter(utf8);
    if (bad < 0)
        return true;
    char code[32];
    std::snprintf(code, sizeof code, "U+%04llX", static_cast<unsigned long long>(bad));
    return fail(std::string(what) + " holds the character " + code + ", which XML cannot carry");
}

bool CXmlDocument::CXmlPrinter::VisitEnter(const TiXmlDocument&) { return true; }

bool CXmlDocument::CXmlPrinter::VisitExit(const TiXmlDocument&) { return error.empty(); }

bool CXmlDocument::CXmlPrinter::VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) {
    const std::string name = element.ValueStr();
    if (!isXmlName(name))
        return fail("'" + name + "' is no XML element name");
    indentLine();
    buffer += '<';
    buffer += name;
    for (const TiXmlAttribute* attribute = firstAttribute; attribute; attribute = attribute->Next()) {
        const std::string attributeName = attribute->NameTStr();
        const std::string value = attribute->ValueStr();
        if (!isXmlName(attributeName))
            return fail("'" + attributeName + "' is no XML attribute name");
        if (!checkText(value, "The attribute value"))
            return false;
        // As TinyXML does: apostrophes around a value holding a double quote.
        const char quote = value.find('"') == std::string::npos ? '"' : '\'';
        buffer += ' ';
        buffer += attributeName;
        buffer += '=';
        buffer += quote;
        buffer += encodeText(value, keepReferences);
        buffer += quote;
    }
    const TiXmlNode* first = element.FirstChild();
    if (!first) {
        buffer += " />";
        breakLine();
    } else {
        buffer += '>';
        if (first->ToText() && element.LastChild() == first && !first->ToText()->CDATA()) {
            simpleText = true;
        } else {
            breakLine();
        }
    }
    ++depth;
    return true;
}

bool CXmlDocument::CXmlPrinter::VisitExit(const TiXmlElement& element) {
    --depth;
    if (!element.FirstChild())
        return error.empty();
    if (simpleText)
        simpleText = false;
    else
        indentLine();
    buffer += "</";
    buffer += element.ValueStr();
    buffer += '>';
    breakLine();
    return error.empty();
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlDeclaration& declaration) {
    std::string version = declaration.Version();
    const std::string encoding = declaration.Encoding();
    // A declaration without version is no declaration to an XML reader.
    if (version.empty())
        version = "1.0";
    if (!isVersion(version))
        return fail("'" + version + "' is no XML version");
    if (!encoding.empty() && !isEncodingName(encoding))
        return fail("'" + encoding + "' is no encoding name");
    indentLine();
    buffer += "<?xml version=\"" + version + "\" ";
    if (!encoding.empty())
        buffer += "encoding=\"" + encoding + "\" ";
    buffer += "?>";
    breakLine();
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlText& text) {
    const std::string value = text.ValueStr();
    if (!checkText(value, "A text"))
        return false;
    if (text.CDATA()) {
        // "]]>" would end the section early; it is split across two sections instead.
        std::string content;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value.compare(i, 3, "]]>") == 0) {
                content += "]]]]><![CDATA[>";
                i += 2;
            } else {
                content += value[i];
            }
        }
        indentLine();
        buffer += "<![CDATA[" + content + "]]>";
        breakLine();
    } else if (simpleText) {
        buffer += useOwnEscaping ? escapeText(value, keepReferences) : encodeText(value, keepReferences);
    } else {
        indentLine();
        buffer += encodeText(value, keepReferences);
        breakLine();
    }
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlComment& comment) {
    const std::string value = comment.ValueStr();
    if (!checkText(value, "A comment"))
        return false;
    // "--" may not stand inside a comment, nor "-" at its end.
    std::string content;
    for (const char c : value) {
        if (c == '-' && !content.empty() && content.back() == '-')
            content += ' ';
        content += c;
    }
    if (!content.empty() && content.back() == '-')
        content += ' ';
    indentLine();
    buffer += "<!--" + content + "-->";
    breakLine();
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlUnknown&) { return fail("unknown CxmlNode Type"); }

}  // namespace zimra
