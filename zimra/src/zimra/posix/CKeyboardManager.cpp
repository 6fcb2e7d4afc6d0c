// The keyboard manager of this platform: the framework's table of key names.
#include "zimra/posix/CKeyboardManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "zimra/MessageText.h"
#include "zimra/Create.h"

namespace zimra {

template <>
P<IKeyboardManager>& createSingleton<IKeyboardManager>(P<IKeyboardManager>& out) {
    out = create<posix::CKeyboardManager>();
    return out;
}

}  // namespace zimra

namespace zimra::posix {

namespace {

// The order fixes the ids: entries are only ever appended.
constexpr std::array<std::string_view, 78> kKeyNames = {
    "Backspace", "Tab", "Enter", "Shift", "Control", "Alt", "Pause", "CapsLock", "Escape", "Space",
    "PageUp", "PageDown", "End", "Home", "LeftArrow", "UpArrow", "RightArrow", "DownArrow", "PrintScreen",
    "Insert", "Delete", "Windows", "Menu", "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5",
    "Numpad6", "Numpad7", "Numpad8", "Numpad9", "NumpadMultiply", "NumpadAdd", "NumpadSubtract",
    "NumpadDecimal", "NumpadDivide", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24", "NumLock",
    "ScrollLock", "BrowserBack", "BrowserForward", "BrowserRefresh", "BrowserStop", "BrowserSearch",
    "BrowserHome", "VolumeMute", "VolumeDown", "VolumeUp", "MediaNextTrack", "MediaPreviousTrack",
    "MediaStop", "MediaPlayPause", "NumpadEnter",
};

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

int32_t CKeyboardManager::getKeyId(const String& name) {
    const std::u32string points = detail::codePointsOf(name);
    if (points.empty())
        return 0;
    const std::string text = detail::utf8Of(name);
    for (size_t i = 0; i < kKeyNames.size(); ++i) {
        if (equalsIgnoringAsciiCase(kKeyNames[i], text))
            return kFirstNamedKey + static_cast<int32_t>(i);
    }
    if (points.size() == 1)
        return static_cast<int32_t>(points[0]);
    return 0;
}

String CKeyboardManager::getKeyName(int32_t id) {
    if (id <= 0)
        return String(u"");
    if (id >= kFirstNamedKey && id - kFirstNamedKey < static_cast<int32_t>(kKeyNames.size()))
        return fromUTF8(kKeyNames[static_cast<size_t>(id - kFirstNamedKey)]);
    std::string text;
    detail::appendUtf8(text, static_cast<uint32_t>(id));
    return fromUTF8(text);
}

bool CKeyboardManager::isKeyDown(int32_t) {
    return false;
}

}  // namespace zimra::posix
