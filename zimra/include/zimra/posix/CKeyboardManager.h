// The keyboard manager of this platform: the framework's table of key names.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IKeyboardManager.h"

namespace zimra::posix {

// Named keys get ids above the last Unicode code point, so that no named key is ever mistaken for a key
// written as a character. The key state belongs to the GUI toolkit's windows, which report presses and
// releases themselves; without a toolkit no key is known to be down.
class CKeyboardManager : public CObject, public virtual IKeyboardManager {
public:
    // The id of the first table entry; the others follow in table order.
    static constexpr int32_t kFirstNamedKey = 0x110000;

    int32_t getKeyId(const String& name) override;
    String getKeyName(int32_t id) override;
    bool isKeyDown(int32_t id) override;
};

}  // namespace zimra::posix
