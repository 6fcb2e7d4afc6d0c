// The wx utilities' log manager that writes into the application's session report.
#pragma once

#include <string>

#include "zimra/CObject.h"

namespace klndsk {

// info, exception and raw write "log" entries with the level names "Info", "Exception" and "Raw" and the
// value text + ": " + detail. The wx utility library's log-manager interface that this class serves is
// built with that library.
class CLogManagerExtLib : public zimra::CObject {
public:
    void info(const std::u16string& text, const std::u16string& detail) { log(text, detail, u"Info"); }
    void exception(const std::u16string& text, const std::u16string& detail) { log(text, detail, u"Exception"); }
    void raw(const std::u16string& text, const std::u16string& detail) { log(text, detail, u"Raw"); }
    std::u16string getName() { return std::u16string(); }
    void log(const std::u16string& text, const std::u16string& detail, const std::u16string& level);
};

}  // namespace klndsk
