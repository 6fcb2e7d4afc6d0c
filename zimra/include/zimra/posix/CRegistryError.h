// The error of a failed registry operation, carrying the Windows error code callers test for.
#pragma once

#include <cstdint>

#include "zimra/CError.h"

namespace zimra::posix {

// The Windows codes are the framework's error vocabulary for the registry.
enum RegistryErrorCode : int32_t {
    kRegErrorNotFound = 2,          // ERROR_FILE_NOT_FOUND
    kRegErrorAccessDenied = 5,      // ERROR_ACCESS_DENIED
    kRegErrorOutOfMemory = 14,      // ERROR_OUTOFMEMORY
    kRegErrorInvalidParameter = 87, // ERROR_INVALID_PARAMETER
    kRegErrorMoreData = 234,        // ERROR_MORE_DATA
    kRegErrorCorrupt = 1015,        // ERROR_REGISTRY_CORRUPT
    kRegErrorIOFailed = 1016,       // ERROR_REGISTRY_IO_FAILED
    kRegErrorKeyDeleted = 1018,     // ERROR_KEY_DELETED
};

// The message begins with the code's standard text and goes on with what was being done and where;
// the description is empty, as for every Windows error the framework raises.
class CRegistryError : public CError {
public:
    CRegistryError(int32_t code, const String& detail);

    int32_t getCode() const { return code; }

    // The standard text of a code ("Access is denied."), or "Registry error <code>." for others.
    static String getCodeText(int32_t code);

private:
    int32_t code;
};

}  // namespace zimra::posix
