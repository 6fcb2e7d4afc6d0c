// A log sink that writes each entry as one UTF-8 line of a text file.
#include "zimra/CTextFileLog.h"

#include <ctime>
#include <string>

#include "MessageText.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CScopedLock.h"
#include "zimra/CStringFormat.h"
#include "zimra/IMutexFactory.h"
#include "zimra/IStreamManager.h"
#include "zimra/ITimeManager.h"

namespace zimra {

namespace {

// The line separator of log files, whatever the platform: the files are read on other systems too.
constexpr const char* kLineEnd = "\r\n";

String timeOfDay(int64_t time) {
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    if (time == ILog::kNow) {
        STimeFields now;
        get<ITimeManager>()->getLocalTime(now);
        hour = now.hour;
        minute = now.minute;
        second = now.second;
    } else {
        const time_t seconds = static_cast<time_t>(time);
        tm local{};
        if (localtime_r(&seconds, &local)) {
            hour = local.tm_hour;
            minute = local.tm_min;
            second = local.tm_sec;
        }
    }
    CStringFormat format(String("%02d:%02d:%02d"));
    format.pushInt(hour).pushInt(minute).pushInt(second);
    return format.toString();
}

}  // namespace

CTextFileLog::CTextFileLog(const IURI& uri, bool flushEachLine)
    : mutex(createMutex()),
      stream(get<IStreamManager>()->createOutStream(uri, IStreamFactory::kShareRead, IStreamFactory::kCreateAlways,
                                                    false)),
      uri(uri.clone()),
      flushEachLine(flushEachLine),
      format(kDefaultFormat) {}

CTextFileLog::~CTextFileLog() {
    try {
        stream->flush();
    } catch (...) {
        // A destructor cannot report it; every line written before reached the stream already.
    }
}

String CTextFileLog::levelName(int32_t level) {
    switch (level) {
    case kDebug:
        return String("DEBUG");
    case kInfo:
        return String("INFO");
    case kWarning:
        return String("WARNING");
    case kError:
        return String("ERROR");
    default:
        return String("UNKNOWN");
    }
}

void CTextFileLog::setFormat(const String&, const String& newFormat) {
    // Under the lock: a line being written on another thread still reads the old format.
    CScopedLock lock(mutex);
    format = newFormat;
}

void CTextFileLog::setLevel(int32_t newLevel) {
    CScopedLock lock(mutex);
    level = newLevel;
}

int32_t CTextFileLog::getLevel() {
    CScopedLock lock(mutex);
    return level;
}

void CTextFileLog::log(int32_t entryLevel, const String& component, const String& message, int64_t time) {
    CScopedLock lock(mutex);
    if (entryLevel < level)
        return;
    String line = format;
    line = detail::replaceAll(line, "%TIMESTAMP%", timeOfDay(time));
    line = detail::replaceAll(line, "%LOGLEVEL%", levelName(entryLevel));
    line = detail::replaceAll(line, "%COMPONENT%", component->isNull() ? String(u"") : component);
    line = detail::replaceAll(line, "%LOG%", message->isNull() ? String(u"") : message);
    const std::string bytes = detail::utf8Of(line) + kLineEnd;
    stream->writeFully(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (flushEachLine)
        stream->flush();
}

}  // namespace zimra
