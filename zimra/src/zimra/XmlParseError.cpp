// The parse error that every XML reader of the framework raises.
#include "XmlParseError.h"

#include "ValueText.h"
#include "zimra/CException.h"
#include "zimra/CParseError.h"

namespace zimra::xmlerrors {

namespace {

std::string fileNameOf(const IURI& uri) {
    try {
        const String name = uri.getFileName();
        if (!name->isEmpty())
            return valuetext::toUtf8(name);
    } catch (const CException&) {
        // A URI kind without file names is named by its whole text.
    }
    return valuetext::toUtf8(uri.toString());
}

}  // namespace

void throwParseError(const IURI* uri, int row, int column, const std::string& description) {
    std::string message = uri ? "XML Parse Error in file '" + fileNameOf(*uri) + "', line " : "XML Parse Error, line ";
    if (row > 0)
        message += std::to_string(row) + ", column " + std::to_string(column);
    else
        message += "?";
    message += ".\n\n" + description;
    throw CParseError(valuetext::fromUtf8(message));
}

}  // namespace zimra::xmlerrors
