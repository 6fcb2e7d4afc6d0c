// The error of a file copy that its progress listener cancelled.
#include "zimra/CCopyCancelledError.h"

namespace zimra {

CCopyCancelledError::CCopyCancelledError(const String& message) : CFileError(message, nullptr) {
    setDescription(String("CopyCancelledError"));
}

}  // namespace zimra
