// The keyboard service: the framework's key codes, their names, and the state of the keys.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

// Key codes are signed 32-bit numbers: printable keys have their character's code (Backspace 8, Tab 9,
// Escape 27, Space 32, digits, letters as lower-case characters), every other key a negative number
// (Enter -1, Control -2, Shift -3, Alt -4, F1 -31 ... F24 -54); 0 is no key.
class IKeyboardManager : public virtual IBase {
public:
    // Whether the key is down as of the input event being handled; false for unknown codes.
    virtual bool isKeyDown(int32_t code) = 0;
    virtual bool isAvailable() = 0;
    // Whether the key is down at this moment.
    virtual bool isKeyDownNow(int32_t code) = 0;
    // The name of a named key; another positive code gives its character; anything else the empty text.
    virtual String getKeyName(int32_t code) = 0;
    // The code of a name, ignoring case; a one-character name not in the table gives that character's
    // code (in the case given); anything else 0.
    virtual int32_t getKeyCode(const String& name) = 0;
};

// get<IKeyboardManager>(): the platform's keyboard manager.
template <>
P<IKeyboardManager>& createSingleton<IKeyboardManager>(P<IKeyboardManager>& out);

}  // namespace zimra
