// The exception form of the logging interface's error entry.
#include "zimra/ILog.h"

#include "zimra/CException.h"

namespace zimra {

void ILog::error(const String& component, const CException& exception) {
    log(kError, component, exception.getMessage(), kNow);
}

}  // namespace zimra
