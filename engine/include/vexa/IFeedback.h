// The feedback interface (id 2) through which the engine reports messages, progress and speeds,
// and asks whether to abort; the program implements it. The engine calls it on its own threads.
#pragma once

#include "vexa/IProperties.h"

namespace vexa {

// Progress kinds the engine reports.
namespace progresskind {
inline constexpr std::int32_t Write = 1;
inline constexpr std::int32_t Verify = 2;
inline constexpr std::int32_t Simulate = 3;
inline constexpr std::int32_t Erase = 5;
inline constexpr std::int32_t Prepare = 7;
inline constexpr std::int32_t Cache = 8;
inline constexpr std::int32_t LeadInOut = 9;
inline constexpr std::int32_t SaveImage = 25;
inline constexpr std::int32_t Prebuffer = 26;
inline constexpr std::int32_t Finalise = 27;
}  // namespace progresskind

// Question kinds of isAbortRequested.
namespace abortkind {
inline constexpr std::int32_t Write = 1;
inline constexpr std::int32_t Verify = 2;
inline constexpr std::int32_t Simulate = 3;
inline constexpr std::int32_t Prepare = 7;
inline constexpr std::int32_t Cache = 8;
}  // namespace abortkind

struct IFeedback : virtual IInterface {
    // `record` may be null; the receiver adds its own reference when it keeps it.
    virtual bool onMessage(std::intptr_t reserved1, std::int32_t context, std::intptr_t reserved2, std::int32_t id,
                           IProperties* record) = 0;
    virtual bool onProgress(std::intptr_t reserved, std::int32_t kind, std::int32_t percent) = 0;
    // Kind 0: the fill level of the write buffer in percent.
    virtual bool onBufferStatus(std::intptr_t reserved, std::int32_t kind, std::int32_t value) = 0;
    virtual bool isAbortRequested(std::intptr_t reserved, std::int32_t kind) = 0;
    // Kind 0 write, 1 read; speed in KB/s.
    virtual bool onPerformance(std::intptr_t reserved, std::int32_t kind, double speed) = 0;

protected:
    virtual ~IFeedback() = default;
};

}  // namespace vexa
