// The error of a text that cannot be read.
#include "zimra/CParseError.h"

#include "zimra/CStringFormat.h"

namespace zimra {

CParseError::CParseError(const String& message) : CError(message, String("Parse error")) {}

CParseError::CParseError(const String& message, int64_t position)
    : CError(CStringFormat(String("%s (%d)")).pushString(message).pushInt(position).toString(),
             String("Parse error")) {}

}  // namespace zimra
