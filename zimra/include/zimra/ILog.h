// The framework's logging interface: levelled entries of a component, written by sinks.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class CException;

// Levels are plain integers so that sinks can pass on levels they do not know; they are written as
// "UNKNOWN". An entry's time is a signed count of seconds since 1970-01-01 UTC; kNow asks the sink that
// writes the entry to take the current time.
class ILog : public virtual IBase {
public:
    static constexpr int32_t kDebug = 0;
    static constexpr int32_t kInfo = 1;
    static constexpr int32_t kWarning = 2;
    static constexpr int32_t kError = 3;
    static constexpr int64_t kNow = -1;

    // The line template of the sinks concerned (a sink that writes one file ignores the component).
    virtual void setFormat(const String& component, const String& format) = 0;
    // Entries below the level are dropped.
    virtual void setLevel(int32_t level) = 0;
    virtual int32_t getLevel() = 0;
    virtual void log(int32_t level, const String& component, const String& message, int64_t time) = 0;

    virtual void debug(const String& component, const String& message) { log(kDebug, component, message, kNow); }
    virtual void info(const String& component, const String& message) { log(kInfo, component, message, kNow); }
    virtual void warning(const String& component, const String& message) {
        log(kWarning, component, message, kNow);
    }
    virtual void error(const String& component, const String& message) { log(kError, component, message, kNow); }
    // The exception's message at level error.
    virtual void error(const String& component, const CException& exception);
};

}  // namespace zimra
