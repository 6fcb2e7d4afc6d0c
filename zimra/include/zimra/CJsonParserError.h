// The error of JSON text that the JSON parser cannot read.
#pragma once

#include "zimra/CError.h"

namespace zimra {

// Description "JSONParser Error"; the message is the text given.
class CJsonParserError : public CError {
public:
    explicit CJsonParserError(const String& message);
};

}  // namespace zimra
