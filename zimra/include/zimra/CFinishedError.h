// The error of a pipe read whose peer closed its end.
#pragma once

#include "zimra/CError.h"

namespace zimra {

class CFinishedError : public CError {
public:
    // The message as given, an empty description.
    explicit CFinishedError(const String& message) : CError(message, String(u"")) {}
};

}  // namespace zimra
