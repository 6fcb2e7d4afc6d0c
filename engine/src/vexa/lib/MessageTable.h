// The engine's messages: their ids, classes, English texts, formatting and XML form.
#pragma once

#include "vexa/IProperties.h"

#include <cstdint>
#include <string>

namespace vexa::lib {

// Message ids the engine itself reports.
namespace msgid {
inline constexpr std::int32_t EmptyDiscMounted = 1;
inline constexpr std::int32_t AppendableDiscMounted = 2;
inline constexpr std::int32_t CompleteDiscMounted = 3;
inline constexpr std::int32_t DiscDetected = 7;
inline constexpr std::int32_t DiscNotDetected = 8;
inline constexpr std::int32_t WriteStart = 37;
inline constexpr std::int32_t WriteDone = 38;
inline constexpr std::int32_t Prebuffering = 39;
inline constexpr std::int32_t WritingTrack = 40;
inline constexpr std::int32_t ClosingSession = 41;
inline constexpr std::int32_t WriteInfo = 51;
inline constexpr std::int32_t FlushCache = 57;
inline constexpr std::int32_t FlushCacheDone = 58;
inline constexpr std::int32_t OpeningSession = 65;
inline constexpr std::int32_t WritingData = 66;
inline constexpr std::int32_t VerifyStart = 69;
inline constexpr std::int32_t VerifyDone = 70;
inline constexpr std::int32_t EraseDone = 71;
inline constexpr std::int32_t AverageSpeed = 72;
inline constexpr std::int32_t PrebufferingDone = 75;
inline constexpr std::int32_t VerifyCompare = 76;
inline constexpr std::int32_t WriteSpeedInfo = 77;
inline constexpr std::int32_t EraseStart = 78;
inline constexpr std::int32_t FileIoError = -19;
inline constexpr std::int32_t ReadOnlyDisc = -22;
inline constexpr std::int32_t WriteFailed = -25;
inline constexpr std::int32_t NotEnoughSpace = -34;
inline constexpr std::int32_t NoDisc = -40;
inline constexpr std::int32_t RecordingFailed = -43;
inline constexpr std::int32_t BufferUnderrun = -55;
inline constexpr std::int32_t UserAbort = -56;
inline constexpr std::int32_t ReadError = -59;
inline constexpr std::int32_t EraseFailed = -63;
inline constexpr std::int32_t UnknownDiscType = -67;
inline constexpr std::int32_t PartyError = -88;
inline constexpr std::int32_t VerifyMismatch = -130;
inline constexpr std::int32_t BadFile = -131;
inline constexpr std::int32_t NotAvailable = -132;
}  // namespace msgid

bool isErrorMessage(std::int32_t id);
bool isStatusMessage(std::int32_t id);
bool isNoteMessage(std::int32_t id);
// The English text, placeholders unfilled.
std::string messageText(std::int32_t id);
// Fills "%<conversion>_<NAME>%" from the record (missing numbers count as 0, missing texts as
// empty) and "%MEDIUMTYPE%" from the disc type "DT". UTF-8 in and out.
std::string formatMessage(const std::string& text, IProperties* record);
// <error|message id="..."><text>...</text><property name="..." value="..."/>...</error|message>
std::string messageXml(std::int32_t id, IProperties* record);

}  // namespace vexa::lib
