// The media framework's log manager that writes into the session report.
#pragma once

#include "quzo2/common/ILogManager.h"
#include "zimra/CObject.h"

namespace klndsk {

class CXMLReport;

// Elements and XML texts become entries of the report, texts "log" entries (one per line for logLines),
// exceptions "ZIMRAEXCEPTION" entries. The level is always the most detailed; the bridge keeps no text of
// its own. Without a report it does nothing.
class CXmlQUZOLogger : public zimra::CObject, public virtual quzo2::common::ILogManager {
public:
    explicit CXmlQUZOLogger(CXMLReport* report);

    void setLogLevel(int32_t) override {}
    int32_t getLogLevel() override { return kDebug; }
    void logXml(int32_t level, const zimra::P<zimra::CXmlNode>& element) override;
    void logText(int32_t level, const zimra::String& message) override;
    void logException(int32_t level, const zimra::CException& exception) override;
    void logLines(int32_t level, const zimra::String& text) override;
    zimra::String getLogText() override;
    void clearLog() override {}
    // An XML text: parsed into an entry, or kept as "invalid-element".
    void addXmlText(const zimra::String& text);

private:
    CXMLReport* report;
};

}  // namespace klndsk
