// The keyboard manager of this platform: the framework's key codes, names and Windows virtual keys.
#include "zimra/posix/CKeyboardManager.h"

#include <string>

#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra {

template <>
P<IKeyboardManager>& createSingleton<IKeyboardManager>(P<IKeyboardManager>& out) {
    out = create<posix::CKeyboardManager>();
    return out;
}

namespace posix {

namespace keyboard {

struct NamedKey {
    int32_t code;
    int32_t virtualKey;
    const char* name;
};

// Entered in this order; codes -22 to -30 and -55 to -59 are not assigned.
constexpr NamedKey kNamedKeys[] = {
    {8, 8, "Backspace"},          {9, 9, "Tab"},
    {27, 27, "Escape"},           {32, 32, "Space"},
    {-1, 13, "Enter"},            {-2, 17, "Control"},
    {-3, 16, "Shift"},            {-4, 18, "Alt"},
    {-5, 19, "Pause"},            {-6, 34, "PageDown"},
    {-7, 33, "PageUp"},           {-8, 35, "End"},
    {-9, 36, "Home"},             {-10, 37, "LeftArrow"},
    {-11, 39, "RightArrow"},      {-12, 38, "UpArrow"},
    {-13, 40, "DownArrow"},       {-14, 45, "Insert"},
    {-15, 46, "Delete"},          {-18, 187, "Add"},
    {-19, 189, "Subtract"},       {-20, 107, "NumpadAdd"},
    {-21, 109, "NumpadSubtract"}, {-16, 93, "Applications"},
    {-17, 95, "Sleep"},           {-60, 166, "BrowserBack"},
    {-61, 167, "BrowserForward"}, {-62, 168, "BrowserRefresh"},
    {-63, 169, "BrowserStop"},    {-64, 170, "BrowserSearch"},
    {-65, 171, "Favorites"},      {-66, 172, "BrowserHome"},
    {-67, 173, "VolumeMute"},     {-68, 174, "VolumeDown"},
    {-69, 175, "VolumeUp"},       {-70, 176, "MediaNext"},
    {-71, 177, "MediaPrev"},      {-72, 178, "MediaStop"},
    {-73, 179, "MediaPlayPause"}, {-74, 180, "Mail"},
    {-75, 181, "MediaSelect"},    {-76, 182, "LaunchApp1"},
    {-77, 183, "LaunchApp2"},
};

std::string lowerAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

}  // namespace keyboard

CKeyboardManager::CKeyboardManager() {
    for (const keyboard::NamedKey& key : keyboard::kNamedKeys)
        enter(key.code, key.virtualKey, key.name);
    for (int32_t n = 1; n <= 24; ++n)
        enter(-30 - n, 111 + n, "F" + std::to_string(n));
    // Digits and letters have virtual keys but no names.
    for (int32_t digit = '0'; digit <= '9'; ++digit) {
        codeOfVirtualKey[digit] = digit;
        virtualKeyOfCode[digit] = digit;
    }
    for (int32_t letter = 'a'; letter <= 'z'; ++letter) {
        codeOfVirtualKey[letter - 32] = letter;
        virtualKeyOfCode[letter] = letter - 32;
    }
}

void CKeyboardManager::enter(int32_t code, int32_t virtualKey, const std::string& name) {
    codeOfVirtualKey[virtualKey] = code;
    virtualKeyOfCode[code] = virtualKey;
    codeOfName[keyboard::lowerAscii(name)] = code;
    nameOfCode[code] = name;
}

bool CKeyboardManager::isKeyDown(int32_t code) { return isKeyDownNow(code); }

bool CKeyboardManager::isKeyDownNow(int32_t code) {
    const int32_t virtualKey = getVirtualKey(code);
    if (virtualKey == 0)
        return false;
    std::lock_guard<std::mutex> lock(stateMutex);
    return keysDown.count(virtualKey) > 0;
}

void CKeyboardManager::setKeyDown(int32_t virtualKey, bool down) {
    std::lock_guard<std::mutex> lock(stateMutex);
    if (down)
        keysDown.insert(virtualKey);
    else
        keysDown.erase(virtualKey);
}

String CKeyboardManager::getKeyName(int32_t code) {
    if (code == 0)
        return String(u"");
    const auto named = nameOfCode.find(code);
    if (named != nameOfCode.end())
        return fromUTF8(named->second);
    if (code < 0)
        return String(u"");
    std::string text;
    detail::appendUtf8(text, static_cast<uint32_t>(code));
    return fromUTF8(text);
}

int32_t CKeyboardManager::getKeyCode(const String& name) {
    const auto named = codeOfName.find(keyboard::lowerAscii(detail::utf8Of(name)));
    if (named != codeOfName.end())
        return named->second;
    const std::u32string points = detail::codePointsOf(name);
    return points.size() == 1 ? static_cast<int32_t>(points[0]) : 0;
}

int32_t CKeyboardManager::getKeyCodeForVirtualKey(int32_t virtualKey) {
    const auto found = codeOfVirtualKey.find(virtualKey);
    return found == codeOfVirtualKey.end() ? 0 : found->second;
}

int32_t CKeyboardManager::getVirtualKey(int32_t code) {
    const auto found = virtualKeyOfCode.find(code);
    return found == virtualKeyOfCode.end() ? 0 : found->second;
}

}  // namespace posix

}  // namespace zimra
