// The media framework's collecting log: every entry becomes a "logentry" element of one XML document.
#pragma once

#include <cstdint>

#include "quzo2/common/ILogManager.h"
#include "zimra/CObject.h"
#include "zimra/CXmlNode.h"
#include "zimra/IMutex.h"

namespace quzo2::common {

// The document's root element is named after the component; an entry carries its level in the attribute
// "level" and its text as element text, or the logged element as its child. Entries above the log level
// (more detailed than it) are dropped; the level starts at 3, so everything is kept. Entries may come from
// several threads: one lock guards the document.
class CLogManager : public zimra::CObject, public virtual ILogManager {
public:
    explicit CLogManager(const zimra::String& component);
    ~CLogManager() override;

    void setLogLevel(int32_t level) override;
    int32_t getLogLevel() override;
    void logXml(int32_t level, const zimra::P<zimra::CXmlNode>& element) override;
    void logText(int32_t level, const zimra::String& message) override;
    void logException(int32_t level, const zimra::CException& exception) override;
    void logLines(int32_t level, const zimra::String& text) override;
    // The document printed as XML.
    zimra::String getLogText() override;
    void clearLog() override;

    // The number of entries collected.
    int32_t getEntryCount();

private:
    zimra::P<zimra::CXmlNode> addEntry(int32_t level);

    zimra::String component;
    zimra::P<zimra::IMutex> mutex;
    zimra::P<zimra::CXmlNode> root;
    int32_t level = kDebug;
};

}  // namespace quzo2::common
