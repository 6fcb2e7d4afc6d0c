// The error of a pipe read that was cancelled before its bytes arrived.
#pragma once

#include "zimra/CError.h"

namespace zimra {

class CAbortedError : public CError {
public:
    // The message as given, an empty description.
    explicit CAbortedError(const String& message) : CError(message, String(u"")) {}
};

}  // namespace zimra
