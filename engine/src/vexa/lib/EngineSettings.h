// The engine's settings in the registry store and its folder in the user's data folder.
#pragma once

#include <cstdint>
#include <string>

namespace vexa::lib {

// HKEY_CURRENT_USER\Software\Corvane\vexa\VirtualRecorder: "DiscType" (DWORD, the type of a blank
// medium, default 5 DVD-R) and "Fault" (text: "BufferUnderrun", "MediumFull", "WriteError",
// "UserAbort" make the next writes fail so; anything else, none).
inline constexpr const char* kRecorderKey = "Software\\Corvane\\vexa\\VirtualRecorder";

enum class Fault { None, BufferUnderrun, MediumFull, WriteError, UserAbort };

struct RecorderSettings {
    std::int32_t discType = 5;
    Fault fault = Fault::None;
};

// Read at every call; a missing or unreadable store gives the defaults.
RecorderSettings readRecorderSettings();
Fault faultFromText(const std::string& text);

// $XDG_DATA_HOME/kilnworks27/vexa/ (made when missing), where the virtual medium lives.
std::string engineDataFolder();

}  // namespace vexa::lib
