// A thread-local variable: one index of the process-wide thread-local storage manager.
#pragma once

#include "zimra/CObject.h"
#include "zimra/CThreadLocalStorageManager.h"
#include "zimra/IThreadLocalStorage.h"

namespace zimra {

// Must be destroyed only when no other thread still uses it: destruction clears its cell in every
// thread's record, releasing the objects there on the destroying thread.
class CThreadLocalStorage : public CObject, public virtual IThreadLocalStorage {
public:
    CThreadLocalStorage();
    ~CThreadLocalStorage() override;

    CThreadLocalStorage(const CThreadLocalStorage&) = delete;
    CThreadLocalStorage& operator=(const CThreadLocalStorage&) = delete;

    void setValue(int32_t value) override { manager->setValue(slot, value); }
    int32_t getValue() override { return manager->getValue(slot); }
    void setObject(IBase* object) override { manager->setObject(slot, object); }
    IBase* getObject() override { return manager->getObject(slot); }

    int32_t getSlot() const { return slot; }

private:
    int32_t slot;
    P<CThreadLocalStorageManager> manager;
};

}  // namespace zimra
