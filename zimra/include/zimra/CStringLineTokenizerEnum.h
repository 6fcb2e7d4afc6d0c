// Splits a text into lines at line feeds; carriage returns are dropped wherever they stand.
#pragma once

#include "zimra/CStringTokenizerEnum.h"

namespace zimra {

// "a" CR LF "b" CR LF gives a and b; "a" LF LF "b" gives a, an empty line and b.
class CStringLineTokenizerEnum : public CStringTokenizerEnum {
public:
    explicit CStringLineTokenizerEnum(const String& text);
};

}  // namespace zimra
