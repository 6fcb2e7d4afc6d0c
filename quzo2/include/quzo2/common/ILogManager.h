// The media framework's log: levels 0 error, 1 warning, 2 info, 3 debug (the base framework counts the
// other way round).
#pragma once

#include <cstdint>

#include "zimra/CException.h"
#include "zimra/CXmlNode.h"
#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace quzo2::common {

class ILogManager : public virtual zimra::IBase {
public:
    static constexpr int32_t kError = 0;
    static constexpr int32_t kWarning = 1;
    static constexpr int32_t kInfo = 2;
    static constexpr int32_t kDebug = 3;

    virtual void setLogLevel(int32_t level) = 0;
    virtual int32_t getLogLevel() = 0;
    virtual void logXml(int32_t level, const zimra::P<zimra::CXmlNode>& element) = 0;
    virtual void logText(int32_t level, const zimra::String& message) = 0;
    virtual void logException(int32_t level, const zimra::CException& exception) = 0;
    // One entry per line of the text.
    virtual void logLines(int32_t level, const zimra::String& text) = 0;
    // The collected log as text.
    virtual zimra::String getLogText() = 0;
    virtual void clearLog() = 0;
};

}  // namespace quzo2::common
