// Matches the key presses and releases of one window against its keyboard shortcuts and fires them.
#include "zimra/CKeyTriggerManager.h"

#include <algorithm>
#include <utility>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

CKeyTriggerManager::CKeyTriggerManager(bool pollKeyboard, P<ITimeManager> clock, P<IKeyboardManager> keyboard)
    : mutex(createMutex()),
      clock(clock ? std::move(clock) : get<ITimeManager>()),
      keyboard(keyboard ? std::move(keyboard) : get<IKeyboardManager>()),
      pollKeyboard(pollKeyboard) {
    triggers.reserve(10);
    downKeys.reserve(10);
}

void CKeyTriggerManager::addTrigger(const P<IKeyTrigger>& trigger) {
    CScopedLock lock(mutex);
    auto record = std::make_unique<TriggerData>();
    record->trigger = trigger;
    record->lastTime = clock->nowMillis();
    triggers.push_back(std::move(record));
}

void CKeyTriggerManager::removeTrigger(const IKeyTrigger* trigger) {
    CScopedLock lock(mutex);
    for (size_t i = triggers.size(); i-- > 0;) {
        if (triggers[i]->trigger.get() == trigger) {
            triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void CKeyTriggerManager::keyDown(int32_t key) {
    CScopedLock lock(mutex);
    if (std::find(downKeys.begin(), downKeys.end(), key) != downKeys.end())
        return;
    downKeys.push_back(key);
    evaluate();
}

void CKeyTriggerManager::keyUp(int32_t key) {
    CScopedLock lock(mutex);
    auto found = std::find(downKeys.begin(), downKeys.end(), key);
    if (found != downKeys.end())
        downKeys.erase(found);
    evaluate();
}

void CKeyTriggerManager::reset() {
    CScopedLock lock(mutex);
    downKeys.clear();
    for (auto& record : triggers) {
        record->progress = 0;
        record->completed = false;
    }
}

bool CKeyTriggerManager::isCombinationDown(IKeyCombination& combination) {
    const int32_t count = combination.getKeyCount();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t key = combination.getKey(i);
        const bool down = pollKeyboard ? keyboard->isKeyDown(key)
                                       : std::find(downKeys.begin(), downKeys.end(), key) != downKeys.end();
        if (!down)
            return false;
    }
    return true;
}

void CKeyTriggerManager::evaluate() {
    std::vector<P<IKeyTrigger>> fired;
    {
        CScopedLock lock(mutex);
        const int64_t now = clock->nowMillis();
        for (auto& record : triggers) {
            if (!record->trigger->isEnabled()) {
                record->progress = 0;
                record->completed = false;
            } else if (now - record->lastTime > record->trigger->getTimeout()) {
                record->progress = 0;
            }
        }
        for (auto& record : triggers) {
            IKeyTrigger& trigger = *record->trigger;
            const int32_t count = trigger.getCombinationCount();
            if (!trigger.isEnabled() || count == 0)
                continue;
            if (record->progress > count)
                record->progress = 0;
            // Several steps whose combinations are all down advance in one evaluation.
            while (true) {
                if (isCombinationDown(*trigger.getCombination(record->progress))) {
                    if (record->completed)
                        break;  // a held shortcut fires once
                    ++record->progress;
                    record->lastTime = now;
                    if (record->progress == count) {
                        fired.push_back(record->trigger);
                        record->progress = 0;
                        record->completed = true;
                        break;
                    }
                    continue;
                }
                if (record->progress > 0) {
                    // Holding the last matched step keeps the sequence alive.
                    if (isCombinationDown(*trigger.getCombination(record->progress - 1)))
                        record->lastTime = now;
                } else {
                    record->completed = false;
                }
                break;
            }
        }
    }
    for (auto it = fired.rbegin(); it != fired.rend(); ++it) {
        for (IKeyTrigger::HandlerData* entry = (*it)->getHandlers(); entry; entry = entry->next) {
            if (entry->method)
                entry->method(**it);
        }
    }
}

}  // namespace zimra
