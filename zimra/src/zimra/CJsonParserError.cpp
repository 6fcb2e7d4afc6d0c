// The error of JSON text that the JSON parser cannot read.
#include "zimra/CJsonParserError.h"

namespace zimra {

CJsonParserError::CJsonParserError(const String& message) : CError(message, String("JSONParser Error")) {}

}  // namespace zimra
