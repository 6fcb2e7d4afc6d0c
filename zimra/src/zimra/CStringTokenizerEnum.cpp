// Splits a string at one separator character.
#include "zimra/CStringTokenizerEnum.h"

#include <utility>

#include "ValueText.h"

namespace zimra {

namespace {

std::u16string upToZero(std::u16string units) {
    const size_t zero = units.find(u'\0');
    if (zero != std::u16string::npos)
        units.resize(zero);
    return units;
}

}  // namespace

CStringTokenizerEnum::CStringTokenizerEnum(const String& text, char16_t separator)
    : CStringTokenizerEnum(valuetext::toU16(text), separator) {}

CStringTokenizerEnum::CStringTokenizerEnum(std::u16string units, char16_t separator)
    : units(upToZero(std::move(units))), separator(separator) {}

bool CStringTokenizerEnum::hasMoreTokens() const { return position < units.size(); }

String CStringTokenizerEnum::nextToken() {
    size_t end = units.find(separator, position);
    if (end == std::u16string::npos)
        end = units.size();
    const String token = valuetext::fromU16(std::u16string_view(units).substr(position, end - position));
    position = end < units.size() ? end + 1 : end;
    return token;
}

String CStringTokenizerEnum::next() {
    const String token = nextToken();
    return valuetext::length(token) == 0 ? String() : token;
}

int32_t CStringTokenizerEnum::countTokens() const {
    CStringTokenizerEnum counter(units, separator);
    int32_t count = 0;
    while (counter.hasMoreTokens()) {
        counter.nextToken();
        ++count;
    }
    return count;
}

}  // namespace zimra
