// What the drive layer needs of its host engine: the engine global, the driver host, message ids and the trace.
#pragma once

#include "vexa/IEngineManager.h"
#include "vexa/IVolumeContext.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace scsi {

// The engine's global object: it makes engine strings and answers interface 19 with the driver host.
using EngineGlobal = vexa::IEngineManager;
// The host that receives a driver's messages (interface 19: masked ids, posting, parameter sets).
using DriverHost = vexa::IVolumeContext;
inline constexpr vexa::InterfaceId kDriverHostId = vexa::iid::VolumeContext;

// Message ids the layer posts; the host words them (negative ids are errors).
namespace msgid {
inline constexpr std::int32_t ModeSenseFailed = -51;
inline constexpr std::int32_t ModeSelectFailed = -50;
inline constexpr std::int32_t SetSpeedFailed = -53;
inline constexpr std::int32_t TrayNotUnlocked = -5;
inline constexpr std::int32_t TrayNotLocked = -4;
inline constexpr std::int32_t TrayNotClosed = -3;
inline constexpr std::int32_t TrayNotOpened = -2;
inline constexpr std::int32_t DetectingDisc = 6;
inline constexpr std::int32_t DiscDetected = 7;
inline constexpr std::int32_t DiscNotDetected = 8;
inline constexpr std::int32_t OpeningTray = 9;
inline constexpr std::int32_t TrayOpened = 10;
inline constexpr std::int32_t ClosingTray = 11;
inline constexpr std::int32_t TrayClosed = 12;
inline constexpr std::int32_t LockingTray = 13;
inline constexpr std::int32_t UnlockingTray = 14;
inline constexpr std::int32_t TrayLocked = 15;
inline constexpr std::int32_t TrayUnlocked = 16;
inline constexpr std::int32_t WriteTook = 45;
inline constexpr std::int32_t FlushingCache = 57;
inline constexpr std::int32_t CacheFlushed = 58;
inline constexpr std::int32_t TraceCommand = 59;
inline constexpr std::int32_t TraceTocData = 67;
}  // namespace msgid

namespace msgcat {
inline constexpr std::int32_t DiscDetection = 0;
inline constexpr std::int32_t Writing = 1;
inline constexpr std::int32_t OpenTray = 3;
inline constexpr std::int32_t CloseTray = 4;
inline constexpr std::int32_t LockTray = 5;
inline constexpr std::int32_t PlainText = 19;
}  // namespace msgcat

namespace msglevel {
inline constexpr std::int32_t Succeeded = 0;
inline constexpr std::int32_t Failed = 1;
inline constexpr std::int32_t Notice = 2;
inline constexpr std::int32_t Begins = 3;
inline constexpr std::int32_t Text = 4;
}  // namespace msglevel

// Value types of a message parameter, passed as the parameter's flags.
namespace paramtype {
inline constexpr std::int32_t Integer = 1;
inline constexpr std::int32_t String = 4;
}  // namespace paramtype

// The process-wide engine global, stored by the host before it opens a driver (the layer keeps a
// reference). Storing another one makes the trace ask the new one for its host.
EngineGlobal* GetEngineGlobal();
void SetEngineGlobal(EngineGlobal* engine);

// A new engine string of `text` made by `engine` (the process-wide one when null); null without one.
vexa::IString* MakeEngineString(const std::string& text, EngineGlobal* engine = nullptr);

// printf-style formatting into a string of any length.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, std::va_list arguments);

// Posts `text` under "MESSAGE" with category 19, level 4 and `id`, unless there is no host or it
// masks the id.
void PostText(DriverHost* host, std::int32_t id, const std::string& text);
// Posts a message without parameters, unless there is no host or it masks the id.
void PostPlain(DriverHost* host, std::int32_t category, std::int32_t level, std::int32_t id);

// Lines meant for a debugger (not for the host): handed to the installed receiver, dropped without one.
using DebugReceiver = void (*)(const std::string& line);
void SetDebugOutput(DebugReceiver receiver);
void DebugOutput(const std::string& line);

// The layer's debug trace without a context: formats the text, appends a line feed and posts it at
// id 67 to the engine global's host. Nothing happens without an engine global or host. Thread-safe.
void TracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TraceText(const std::string& text);

}  // namespace scsi
