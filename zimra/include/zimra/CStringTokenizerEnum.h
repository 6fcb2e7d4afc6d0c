// Splits a string at one separator character and hands out the pieces one by one.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/CObject.h"
#include "zimra/String.h"

namespace zimra {

// With separator ',': "a,b" gives a and b; "a,,b" a, an empty token and b; ",a" an empty token and a; "a,"
// only a; "," one empty token; the empty text none. A zero character ends the text. Usually a local
// object of one thread.
class CStringTokenizerEnum : public CObject {
public:
    CStringTokenizerEnum(const String& text, char16_t separator);

    bool hasMoreTokens() const;
    // The empty string once the text is used up; never fails.
    String nextToken();
    // The tokens of the whole text, wherever this tokenizer stands.
    int32_t countTokens() const;

    // The same walk for callers that take an empty token as no text: it comes as the null string.
    bool hasMore() const { return hasMoreTokens(); }
    String next();

protected:
    // For the line tokenizer, which prepares its text first.
    CStringTokenizerEnum(std::u16string units, char16_t separator);

private:
    std::u16string units;
    char16_t separator;
    size_t position = 0;
};

}  // namespace zimra
