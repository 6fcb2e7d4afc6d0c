// The base framework's log sink that writes into the session report.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/ILog.h"
#include "zimra/IMutex.h"

namespace klndsk {

// Each entry becomes a "log" element whose attribute is the level's name ("debug", "info", "warning",
// "error", else "unknown") and whose value is component + ": " + text. The level is kept, never used to
// filter. Without a session report nothing is written.
class CZimraLog : public zimra::CObject, public virtual zimra::ILog {
public:
    CZimraLog();
    void setFormat(const zimra::String& component, const zimra::String& format) override;
    void setLevel(int32_t level) override;
    int32_t getLevel() override;
    void log(int32_t level, const zimra::String& component, const zimra::String& message, int64_t time) override;
    // "Type: <description>\nText: <message>" at the error level.
    void error(const zimra::String& component, const zimra::CException& exception) override;
    using zimra::ILog::error;

private:
    zimra::P<zimra::IMutex> mutex;
    int32_t level = 0;
};

}  // namespace klndsk
