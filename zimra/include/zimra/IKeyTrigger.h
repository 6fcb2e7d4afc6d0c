// A named keyboard shortcut: one key combination, or a chord sequence of several, and its handlers.
#pragma once

#include <cstdint>
#include <functional>

#include "zimra/IBase.h"
#include "zimra/IKeyCombination.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

class IKeyTrigger : public virtual IBase {
public:
    // One entry of the trigger's singly linked handler list.
    struct HandlerData {
        // Kept alive with a reference while the entry lives when owns is set; may be null.
        IBase* keepAlive = nullptr;
        bool owns = false;
        // The bound method of the receiver, called with the firing trigger.
        std::function<void(IKeyTrigger&)> method;
        HandlerData* next = nullptr;
    };

    virtual String getId() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual int32_t getCombinationCount() = 0;
    // The index is not checked: callers stay below getCombinationCount.
    virtual P<IKeyCombination> getCombination(int32_t index) = 0;
    // How long a chord sequence waits for its next step, in milliseconds.
    virtual int64_t getTimeout() = 0;
    // The first entry of the handler list, or null.
    virtual HandlerData* getHandlers() = 0;
};

}  // namespace zimra
