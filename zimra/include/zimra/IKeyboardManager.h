// The keyboard service: key ids and their names, and the state of the keys.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

// A key id is a signed 32-bit number: a named key has the id of its table entry, a key written as one
// character that is not in the table has that character's code point, and 0 means no key.
class IKeyboardManager : public virtual IBase {
public:
    // The table is looked up ignoring case; a one-character name not in the table gives its code point;
    // anything else 0.
    virtual int32_t getKeyId(const String& name) = 0;
    // The table name; a positive id not in the table gives the character with that code point; 0 or less
    // the empty string.
    virtual String getKeyName(int32_t id) = 0;
    // Whether the key is down at this moment; false for keys the platform cannot tell about.
    virtual bool isKeyDown(int32_t id) = 0;
};

// get<IKeyboardManager>(): the platform's keyboard manager.
template <>
P<IKeyboardManager>& createSingleton<IKeyboardManager>(P<IKeyboardManager>& out);

}  // namespace zimra
