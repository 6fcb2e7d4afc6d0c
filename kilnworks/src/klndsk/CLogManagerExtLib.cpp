// The wx utilities' log bridge into the session report.
#include "klndsk/CLogManagerExtLib.h"

#include "klndsk/CXMLReport.h"
#include "klndsk/IKlnDskApp.h"

namespace klndsk {

void CLogManagerExtLib::log(const std::u16string& text, const std::u16string& detail, const std::u16string& level) {
    IKlnDskApp* app = getApp();
    if (CXMLReport* report = app ? app->getSessionReport() : nullptr)
        report->AddLogPair(level, text + u": " + detail);
}

}  // namespace klndsk
