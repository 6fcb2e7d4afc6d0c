// A log sink that writes each entry as one UTF-8 line of a text file.
#pragma once

#include "zimra/CObject.h"
#include "zimra/ILog.h"
#include "zimra/IMutex.h"
#include "zimra/IOutStream.h"
#include "zimra/IURI.h"

namespace zimra {

// A line is the format with "%TIMESTAMP%" (the local time of day, hh:mm:ss), "%LOGLEVEL%", "%COMPONENT%"
// and "%LOG%" replaced in this order, ended by "\r\n". The message goes in last, so placeholders inside it
// are written as they are. No byte-order mark is ever written.
class CTextFileLog : public CObject, public virtual ILog {
public:
    static constexpr const char16_t* kDefaultFormat = u"%TIMESTAMP% [%LOGLEVEL%] %COMPONENT%: %LOG%";

    // Opens the file through the stream manager, creating it or emptying an existing one, with others
    // allowed to read it; the stream manager's error passes out when that fails.
    CTextFileLog(const IURI& uri, bool flushEachLine);
    ~CTextFileLog() override;
    CTextFileLog(const CTextFileLog&) = delete;
    CTextFileLog& operator=(const CTextFileLog&) = delete;

    // The component is ignored: the whole file has one format.
    void setFormat(const String& component, const String& format) override;
    void setLevel(int32_t level) override;
    int32_t getLevel() override;
    // A write error of the file reaches the caller.
    void log(int32_t level, const String& component, const String& message, int64_t time) override;

    P<IURI> getURI() const { return uri; }

    // The name of a level in a line: "DEBUG", "INFO", "WARNING", "ERROR", else "UNKNOWN".
    static String levelName(int32_t level);

private:
    P<IMutex> mutex;
    P<IOutStream> stream;
    P<IURI> uri;
    bool flushEachLine;
    int32_t level = kInfo;
    String format;
};

}  // namespace zimra
