// One-call shortcuts to framework services: error log entries and value stores.
#include "zimra/ServiceShortcuts.h"

#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/ILogManager.h"
#include "zimra/IValueStoreManager.h"

namespace zimra {

void logError(const String& component, const String& text) {
    get<ILogManager>()->error(component, text);
}

void logError(const String& component, const CException& exception) {
    get<ILogManager>()->error(component, exception);
}

P<IValueStore> createValueStore(const IURI& uri, int32_t accessMode) {
    return get<IValueStoreManager>()->createValueStore(uri, accessMode);
}

}  // namespace zimra
