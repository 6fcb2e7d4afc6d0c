// The engine's messages.
#include "MessageTable.h"

#include "vexa/CPtr.h"
#include "vexa/DiscTypes.h"
#include "vexa/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace vexa::lib {

namespace messagetable {
struct Row {
    std::int32_t id;
    const char* text;
};

constexpr Row kRows[] = {
#include "MessageTable.inc"
};

const char* find(std::int32_t id) {
    const auto* end = std::end(kRows);
    const auto* row = std::lower_bound(std::begin(kRows), end, id, [](const Row& r, std::int32_t v) { return r.id < v; });
    return row != end && row->id == id ? row->text : nullptr;
}

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string stringValue(IProperties* record, const char* name) {
    auto text = CPtr<IString>::adopt(getString(record, name));
    if (!text)
        return {};
    return text::toUtf8(std::u16string_view(text->text16(), static_cast<std::size_t>(text->length())));
}

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters other than tab and line breaks are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += ' ';
            else
                out += c;
        }
    }
    return out;
}
}  // namespace messagetable

bool isErrorMessage(std::int32_t id) { return id < 0; }

bool isStatusMessage(std::int32_t id) {
    static constexpr std::int32_t kStatus[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 15, 16, 37, 38, 39,
                                               40, 41, 50, 51, 55, 57, 58, 60, 61, 63, 65, 66, 69, 70, 71, 72, 73,
                                               74, 75, 76, 77, 78};
    return std::find(std::begin(kStatus), std::end(kStatus), id) != std::end(kStatus);
}

bool isNoteMessage(std::int32_t id) { return (id >= 46 && id <= 49) || id == 53 || id == 68; }

std::string messageText(std::int32_t id) {
    if (const char* text = messagetable::find(id))
        return text;
    return "Engine message " + std::to_string(id);
}

std::string formatMessage(const std::string& text, IProperties* record) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        const std::size_t close = text.find('%', i + 1);
        if (close == std::string::npos) {
            out += text.substr(i);
            break;
        }
        const std::string inner = text.substr(i + 1, close - i - 1);
        if (inner == "MEDIUMTYPE") {
            const std::int32_t type = getInt32Or(record, "DT", -1);
            out += type >= 0 ? DiscTypeText(type) : "disc";
            i = close + 1;
            continue;
        }
        const std::size_t underscore = inner.find('_');
        // A conversion: flags and width digits, then one of d, i, u, x, X, s.
        bool valid = underscore != std::string::npos && underscore >= 1 && underscore + 1 < inner.size();
        std::string conversion;
        std::string name;
        if (valid) {
            conversion = inner.substr(0, underscore);
            name = inner.substr(underscore + 1);
            const char type = conversion.back();
            valid = std::strchr("diuxXs", type) != nullptr && conversion.size() <= 4 &&
                    std::all_of(conversion.begin(), conversion.end() - 1, [](char c) { return c >= '0' && c <= '9'; }) &&
                    std::all_of(name.begin(), name.end(), messagetable::isNameChar);
        }
        if (!valid) {
            out += '%';
            ++i;
            continue;
        }
        const std::string format = "%" + conversion;
        char buffer[64];
        if (conversion.back() == 's') {
            out += messagetable::stringValue(record, name.c_str());
        } else {
            std::int32_t value = getInt32Or(record, name.c_str(), 0);
            if (conversion.back() == 'x' || conversion.back() == 'X' || conversion.back() == 'u')
                std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned>(value));
            else
                std::snprintf(buffer, sizeof buffer, format.c_str(), value);
            out += buffer;
        }
        i = close + 1;
    }
    return out;
}

std::string messageXml(std::int32_t id, IProperties* record) {
    const char* root = isErrorMessage(id) ? "error" : "message";
    std::string xml = std::string("<") + root + " id=\"" + std::to_string(id) + "\" source=\"vexa\"><text>" +
                      messagetable::escapeXml(formatMessage(messageText(id), record)) + "</text>";
    const std::int32_t count = record ? record->count() : 0;
    for (std::int32_t index = 0; index < count; ++index) {
        auto name = CPtr<IString>::adopt(record->nameAt(index));
        if (!name)
            continue;
        std::string value;
        switch (record->typeAt(index)) {
        case proptype::Int32: value = std::to_string(static_cast<std::int32_t>(record->valueAt(index))); break;
        case proptype::UInt32: value = std::to_string(static_cast<std::uint32_t>(record->valueAt(index))); break;
        case proptype::Float: {
            float f = 0;
            record->getFloat(name.get(), &f);
            value = std::to_string(f);
            break;
        }
        default: value = messagetable::stringValue(record, name->text8()); break;
        }
        xml += "<property name=\"" + messagetable::escapeXml(name->text8()) + "\" value=\"" +
               messagetable::escapeXml(value) + "\"/>";
    }
    xml += std::string("</") + root + ">";
    return xml;
}

}  // namespace vexa::lib
