// The framework log sink of the session report.
#include "klndsk/CZimraLog.h"

#include "klndsk/CXMLReport.h"
#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"

namespace klndsk {

CZimraLog::CZimraLog() : mutex(zimra::createMutex()) {}

void CZimraLog::setFormat(const zimra::String&, const zimra::String&) {}

void CZimraLog::setLevel(int32_t value) {
    zimra::CScopedLock guard(mutex);
    level = value;
}

int32_t CZimraLog::getLevel() {
    zimra::CScopedLock guard(mutex);
    return level;
}

void CZimraLog::log(int32_t levelOfEntry, const zimra::String& component, const zimra::String& message, int64_t) {
    IKlnDskApp* app = getApp();
    CXMLReport* report = app ? app->getSessionReport() : nullptr;
    if (!report)
        return;
    static const char* const names[] = {"debug", "info", "warning", "error"};
    const char* name = levelOfEntry >= 0 && levelOfEntry <= 3 ? names[levelOfEntry] : "unknown";
    report->AddLogPair(std::u16string(Utf8ToWide(name)),
                       CStringFromString(component) + u": " + CStringFromString(message));
}

void CZimraLog::error(const zimra::String& component, const zimra::CException& exception) {
    log(kError, component,
        StringFromCString(u"Type: " + CStringFromString(exception.getDescription()) + u"\nText: " +
                          CStringFromString(exception.getMessage())),
        kNow);
}

}  // namespace klndsk
