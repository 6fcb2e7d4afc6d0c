// The media framework's exception.
#include "quzo2/common/CQUZOError.h"

#include <atomic>

#include "zimra/CStringFormat.h"

namespace quzo2::common {

namespace {

std::atomic<DebugOutputHandler> gDebugOutputHandler{nullptr};

void writeDebugOutput(const zimra::String& text) {
    if (DebugOutputHandler handler = gDebugOutputHandler.load())
        handler(text);
}

}  // namespace

DebugOutputHandler setDebugOutputHandler(DebugOutputHandler handler) {
    return gDebugOutputHandler.exchange(handler);
}

CQUZOError::CQUZOError(const zimra::String& message) : zimra::CError(message, "CQUZOError") {
    writeDebugOutput(getMessage());
    writeDebugOutput("\n");
}

CQUZOError::CQUZOError(const zimra::String& message, const zimra::IURI& uri)
    : zimra::CError(message, "CQUZOError") {
    zimra::CStringFormat text("%s Uri: %s");
    text.pushString(message).pushString(uri.toString());
    setMessage(text.toString());
}

CQUZOError::CQUZOError(const CQUZOError& other) = default;

CQUZOError::~CQUZOError() = default;

zimra::P<CQUZOError> CQUZOError::clone() const {
    return zimra::P<CQUZOError>::adopt(new CQUZOError(*this));
}

}  // namespace quzo2::common
