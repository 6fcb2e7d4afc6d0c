// The error of a failed registry operation.
#include "zimra/posix/CRegistryError.h"

#include <string>

#include "CRegistryText.h"

namespace zimra::posix {

namespace {

const char* standardText(int32_t code) {
    switch (code) {
    case kRegErrorNotFound:
        return "The system cannot find the file specified.";
    case kRegErrorAccessDenied:
        return "Access is denied.";
    case kRegErrorOutOfMemory:
        return "Not enough memory resources are available to complete this operation.";
    case kRegErrorInvalidParameter:
        return "The parameter is incorrect.";
    case kRegErrorMoreData:
        return "More data is available.";
    case kRegErrorCorrupt:
        return "The registry is corrupted.";
    case kRegErrorIOFailed:
        return "An I/O operation initiated by the registry failed unrecoverably.";
    case kRegErrorKeyDeleted:
        return "Illegal operation attempted on a registry key that has been marked for deletion.";
    default:
        return nullptr;
    }
}

std::string codeText(int32_t code) {
    const char* text = standardText(code);
    return text ? std::string(text) : "Registry error " + std::to_string(code) + ".";
}

String composeMessage(int32_t code, const String& detail) {
    std::string text = codeText(code);
    const std::string more = registrytext::utf8Of(detail);
    if (!more.empty())
        text += " " + more;
    return registrytext::stringOf(text);
}

}  // namespace

CRegistryError::CRegistryError(int32_t code, const String& detail)
    : CError(composeMessage(code, detail), String(u"")), code(code) {}

String CRegistryError::getCodeText(int32_t code) {
    return registrytext::stringOf(codeText(code));
}

}  // namespace zimra::posix
