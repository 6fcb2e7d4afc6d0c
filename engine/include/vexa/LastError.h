// The calling thread's last engine error.
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

// Stores codes of 0 and below with their detail object (a reference is taken); ignores others.
void setLastError(std::int32_t code, IInterface* detail = nullptr);
std::int32_t lastError();
// The detail of the last error, with a reference, or null.
IInterface* lastErrorDetail();
inline bool isErrorCode(std::int32_t code) { return code <= 0; }

}  // namespace vexa
