// The error of a file copy that its progress listener cancelled.
#pragma once

#include "zimra/CFileError.h"

namespace zimra {

// Tells callers that the copy did not happen because the user asked so, not because something failed.
class CCopyCancelledError : public CFileError {
public:
    explicit CCopyCancelledError(const String& message);
};

}  // namespace zimra
