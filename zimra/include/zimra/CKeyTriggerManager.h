// Matches the key presses and releases of one window against its keyboard shortcuts and fires them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IKeyCombination.h"
#include "zimra/IKeyTrigger.h"
#include "zimra/IKeyboardManager.h"
#include "zimra/IMutex.h"
#include "zimra/ITimeManager.h"
#include "zimra/IWorker.h"
#include "zimra/P.h"

namespace zimra {

// A shortcut fires once when its last combination goes down and again only after its first combination
// was released; a chord sequence advances one combination at a time and expires when no step came within
// the trigger's timeout. Keys that match nothing leave a sequence in progress alone.
//
// Every operation runs under one re-entrant mutex. Handlers fired by keyDown and keyUp run while that
// mutex is held; fired by the worker step, without it. Handlers may call the manager on the same thread.
class CKeyTriggerManager : public CObject, public virtual IWorker {
public:
    struct TriggerData {
        P<IKeyTrigger> trigger;
        int32_t progress = 0;  // combinations of the sequence matched so far
        bool completed = false;  // fired, and its first combination is still down
        int64_t lastTime = 0;  // milliseconds of the last progress
    };

    // With pollKeyboard the keyboard manager tells which keys are down; otherwise the presses and releases
    // reported here do. Clock and keyboard default to the global services.
    explicit CKeyTriggerManager(bool pollKeyboard, P<ITimeManager> clock = nullptr,
                                P<IKeyboardManager> keyboard = nullptr);
    CKeyTriggerManager(const CKeyTriggerManager&) = delete;
    CKeyTriggerManager& operator=(const CKeyTriggerManager&) = delete;

    void addTrigger(const P<IKeyTrigger>& trigger);
    // Removes the last record of that trigger; an unknown trigger changes nothing.
    void removeTrigger(const IKeyTrigger* trigger);
    // A press of a key already down (a repeat) is ignored.
    void keyDown(int32_t key);
    void keyUp(int32_t key);
    // Forgets the pressed keys and every sequence's progress; the windows call it when their focus changes.
    void reset();

    bool isCombinationDown(IKeyCombination& combination);
    void evaluate();

    // The worker step evaluates, so that sequences expire and polled keys are seen without key events.
    void work() override { evaluate(); }
    int32_t getInterval() override { return 50; }
    void attachManager(IWorkerManager*) override {}
    void detachManager(IWorkerManager*) override {}

private:
    P<IMutex> mutex;
    P<ITimeManager> clock;
    P<IKeyboardManager> keyboard;
    bool pollKeyboard;
    std::vector<std::unique_ptr<TriggerData>> triggers;
    std::vector<int32_t> downKeys;
};

}  // namespace zimra
