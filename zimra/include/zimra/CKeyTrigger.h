// A keyboard shortcut built from its text ("Control+A", or "Control+K,Control+D" for a chord sequence).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "zimra/CKeyCombination.h"
#include "zimra/CObject.h"
#include "zimra/IKeyTrigger.h"

namespace zimra {

class CKeyTrigger : public CObject, public virtual IKeyTrigger {
public:
    using HandlerData = IKeyTrigger::HandlerData;
    using Method = std::function<void(IKeyTrigger&)>;

    // The sequence text is cut at every ',' into combinations (an empty text gives none). One handler entry
    // is made unless both keepAlive and method are empty; with owns set the trigger holds a reference to
    // keepAlive. Parse errors of a combination reach the caller and nothing is built.
    CKeyTrigger(const String& id, const String& sequence, IBase* keepAlive = nullptr, bool owns = false,
                Method method = {});
    ~CKeyTrigger() override;
    CKeyTrigger(const CKeyTrigger&) = delete;
    CKeyTrigger& operator=(const CKeyTrigger&) = delete;

    String getId() override { return id; }
    void setEnabled(bool value) override { enabled = value; }
    bool isEnabled() override { return enabled; }
    int32_t getCombinationCount() override { return static_cast<int32_t>(combinations.size()); }
    P<IKeyCombination> getCombination(int32_t index) override { return combinations[static_cast<size_t>(index)]; }
    int64_t getTimeout() override { return timeout; }
    HandlerData* getHandlers() override { return handlers; }

private:
    void destroyHandlers();

    String id;
    bool enabled = true;
    int64_t timeout = 2500;
    std::vector<P<IKeyCombination>> combinations;
    HandlerData* handlers = nullptr;
};

}  // namespace zimra
