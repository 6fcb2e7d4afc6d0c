// Texts of the CD-information answers.
#include "CdinfoText.h"

#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace cdinfo::text {

std::string utf8(const zimra::String& value) {
    if (value->isNull())
        return {};
    const zimra::String bytes = zimra::toUTF8(value);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), static_cast<std::size_t>(bytes->getByteLength()));
}

zimra::String str(std::string_view utf8Value) {
    return zimra::fromUTF8(utf8Value);
}

std::string trimLeft(std::string_view value, std::string_view characters) {
    const std::size_t first = value.find_first_not_of(characters);
    return first == std::string_view::npos ? std::string() : std::string(value.substr(first));
}

std::string trimRight(std::string_view value, std::string_view characters) {
    const std::size_t last = value.find_last_not_of(characters);
    return last == std::string_view::npos ? std::string() : std::string(value.substr(0, last + 1));
}

std::string trim(std::string_view value, std::string_view characters) {
    return trimRight(trimLeft(value, characters), characters);
}

std::string lowerAscii(std::string value) {
    for (char& c : value)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return value;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return lowerAscii(std::string(a)) == lowerAscii(std::string(b));
}

std::size_t findNoCase(std::string_view textValue, std::string_view word) {
    return lowerAscii(std::string(textValue)).find(lowerAscii(std::string(word)));
}

int64_t parseInteger(std::string_view value, int64_t fallback) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    if (i == value.size())
        return fallback;
    int64_t result = 0;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9' || result > 100000000000LL)
            return fallback;
        result = result * 10 + (value[i] - '0');
    }
    return negative ? -result : result;
}

}  // namespace cdinfo::text
