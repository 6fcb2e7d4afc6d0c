// Splits a text into lines.
#include "zimra/CStringLineTokenizerEnum.h"

#include <algorithm>
#include <string>

#include "ValueText.h"

namespace zimra {

namespace {

std::u16string withoutCarriageReturns(const String& text) {
    std::u16string units = valuetext::toU16(text);
    units.erase(std::remove(units.begin(), units.end(), u'\r'), units.end());
    return units;
}

}  // namespace

CStringLineTokenizerEnum::CStringLineTokenizerEnum(const String& text)
    : CStringTokenizerEnum(withoutCarriageReturns(text), u'\n') {}

}  // namespace zimra
