// The keyboard manager of this platform: the framework's key codes, names and Windows virtual keys.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IKeyboardManager.h"

namespace zimra::posix {

// The Windows virtual keys stay the native key numbers: the GUI toolkit's layer translates its own key
// events to them and reports presses and releases through setKeyDown, which the state queries answer
// from. Without a toolkit no key is known to be down.
class CKeyboardManager : public CObject, public virtual IKeyboardManager {
public:
    CKeyboardManager();

    bool isKeyDown(int32_t code) override;
    bool isAvailable() override { return true; }
    bool isKeyDownNow(int32_t code) override;
    String getKeyName(int32_t code) override;
    int32_t getKeyCode(const String& name) override;

    // The key code of a virtual key, or 0; the virtual key of a key code, or 0.
    int32_t getKeyCodeForVirtualKey(int32_t virtualKey);
    int32_t getVirtualKey(int32_t code);
    // What the toolkit's layer tells of a virtual key.
    void setKeyDown(int32_t virtualKey, bool down);

private:
    void enter(int32_t code, int32_t virtualKey, const std::string& name);

    std::map<int32_t, int32_t> codeOfVirtualKey;
    std::map<int32_t, int32_t> virtualKeyOfCode;
    std::map<std::string, int32_t> codeOfName;  // lower-case names
    std::map<int32_t, std::string> nameOfCode;
    std::mutex stateMutex;
    std::set<int32_t> keysDown;
};

}  // namespace zimra::posix
