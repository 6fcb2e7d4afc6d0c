// One-call shortcuts to framework services: error log entries and value stores.
#pragma once

#include <cstdint>

#include "zimra/IURI.h"
#include "zimra/IValueStore.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

class CException;

// An entry at level error for the component in the process-wide log manager.
void logError(const String& component, const String& text);
// The same with the exception's message as the text.
void logError(const String& component, const CException& exception);

// The first store that a factory of the process-wide value-store manager makes for the URI, or null.
P<IValueStore> createValueStore(const IURI& uri, int32_t accessMode);

}  // namespace zimra
