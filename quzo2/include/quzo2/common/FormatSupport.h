// What every writer of the framework does alike: messages from templates, log lines, the output stream.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "quzo2/common/IQUZOContext.h"
#include "zimra/CStringFormat.h"
#include "zimra/IURI.h"
#include "zimra/ISeekableOutStream.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace quzo2::common {

namespace formatdetail {

inline void pushFormatArgument(zimra::CStringFormat& format, const zimra::String& text) {
    format.pushString(text);
}
inline void pushFormatArgument(zimra::CStringFormat& format, const char* text) {
    format.pushString(zimra::String(text));
}
template <class T>
    requires std::integral<T>
void pushFormatArgument(zimra::CStringFormat& format, T value) {
    format.pushInt(static_cast<int64_t>(value));
}
inline void pushFormatArgument(zimra::CStringFormat& format, double value) {
    format.pushDouble(value);
}

}  // namespace formatdetail

// The template filled with the arguments in order ("%s" Strings, "%d" integers).
template <class... Args>
zimra::String formatMessage(const zimra::String& formatTemplate, const Args&... args) {
    zimra::CStringFormat format(formatTemplate);
    (formatdetail::pushFormatArgument(format, args), ...);
    return format.toString();
}

// One line in the context's log; nothing when the context has no log.
void logFormat(IQUZOContext& context, int32_t level, const zimra::String& text);

// The target opened for writing through the global stream manager (share mode 0, create or replace), as
// every writer of the framework opens it; the manager's error when no factory opens it.
zimra::P<zimra::ISeekableOutStream> openFormatOutStream(const zimra::IURI& uri);

}  // namespace quzo2::common
