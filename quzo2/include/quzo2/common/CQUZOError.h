// The media framework's one exception class: a message and the description "CQUZOError".
#pragma once

#include "zimra/CError.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace quzo2::common {

class CQUZOError : public zimra::CError {
public:
    // Passes the message to the debugger output (see setDebugOutputHandler).
    explicit CQUZOError(const zimra::String& message);
    // The message becomes "<message> Uri: <uri text>"; nothing goes to the debugger output.
    CQUZOError(const zimra::String& message, const zimra::IURI& uri);
    CQUZOError(const CQUZOError& other);
    ~CQUZOError() override;

    // A heap copy with the same texts, for rethrowing after the handler has left.
    zimra::P<CQUZOError> clone() const;
};

// Windows hands the error's text to an attached debugger. Here a debugger output exists only when a
// handler is installed; the handler receives each piece of text. Returns the previous handler.
using DebugOutputHandler = void (*)(const zimra::String& text);
DebugOutputHandler setDebugOutputHandler(DebugOutputHandler handler);

}  // namespace quzo2::common
