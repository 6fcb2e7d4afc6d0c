// The untyped core of the listener lists: entries held with or without a reference.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IFrailEnum.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/TSimpleArray.h"

namespace zimra {

// No lock of its own: the owner of the list guards it. An entry whose owns flag is clear holds its listener
// without a reference, so that listener must remove itself before it goes away.
class CFrailArrayTemplateBase : public CObject {
public:
    using Storage = TCleaningSimpleArray<PFrail<IBase>>;

    // A walk over the live list by index: entries appended during the walk are reached; removing an entry
    // before the walk's position moves the following ones down, so the one after it is skipped this time.
    // It keeps the entries alive even when the list itself is dropped meanwhile.
    class CFrailEnum : public CObject, public virtual IFrailEnum {
    public:
        explicit CFrailEnum(const P<Storage>& entries) : entries(entries) {}
        bool hasMoreElements() override { return index < entries->getCount(); }
        int32_t getCount() override { return entries->getCount(); }
        PFrail<IBase> next() override;
        void reset() override { index = 0; }

    private:
        P<Storage> entries;
        int32_t index = 0;
    };

    CFrailArrayTemplateBase();

    CFrailArrayTemplateBase(const CFrailArrayTemplateBase&) = delete;
    CFrailArrayTemplateBase& operator=(const CFrailArrayTemplateBase&) = delete;

    // Owners look at the count after adding and removing to notice the list becoming empty or not.
    int32_t getCount() const { return entries->getCount(); }
    bool isEmpty() const { return entries->getCount() == 0; }
    P<IFrailEnum> createEnum() const;

protected:
    void addEntry(const PFrail<IBase>& entry) { entries->append(entry); }
    // The first entry of that object; the vacated last slot lets go of its object at once.
    bool removeEntry(const IBase* object) { return entries->removeFirst(object); }

private:
    P<Storage> entries;
};

}  // namespace zimra
