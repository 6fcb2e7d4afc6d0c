// The volume context (interface id 19): where a volume reports messages, progress and asks for cancellation.
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

// Named values that go with one message.
struct IMessageParameters : virtual IInterface {
    virtual void set(const char* name, std::int64_t value, std::int32_t flags) = 0;
    // A text value (UTF-8), so that messages about outside data can name what was wrong.
    virtual void setText(const char* name, const char* value, std::int32_t flags) = 0;

protected:
    virtual ~IMessageParameters() = default;
};

// Message categories and severities used by the file-system library.
namespace msg {
inline constexpr std::int32_t CategoryFilesystem = 32;
inline constexpr std::int32_t CategoryBoot = 34;
inline constexpr std::int32_t SeverityError = 1;
inline constexpr std::int32_t SeverityInfo = 2;
inline constexpr std::int32_t SeverityWarning = 4;
inline constexpr std::int32_t ProgressImageBuild = 4;
}  // namespace msg

struct IVolumeContext : virtual IInterface {
    // True when the code is not to be reported (again).
    virtual bool isMuted(std::int32_t code) = 0;
    virtual void report(std::int32_t category, std::int32_t severity, std::int32_t code,
                        IMessageParameters* parameters) = 0;
    virtual void setProgress(std::int32_t kind, std::int32_t percent) = 0;
    virtual bool isCancelled(std::int32_t kind) = 0;
    virtual IMessageParameters* createParameters() = 0;

protected:
    virtual ~IVolumeContext() = default;
};

}  // namespace vexa
