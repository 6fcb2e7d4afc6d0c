// A value list that tells registered listeners about stores, replacements, removals and clearing.
#pragma once

#include "zimra/IValueList.h"
#include "zimra/IValueListListener.h"

namespace zimra {

// Only the generic set, remove and clear notify; the typed setters and assign store silently.
class IObservableValueList : public virtual IValueList {
public:
    // The list keeps the listener alive until it is removed.
    virtual void addListener(IValueListListener* listener) = 0;
    // No reference is taken: the listener removes itself before it goes away.
    virtual void addFrailListener(IValueListListener* listener) = 0;
    // The first registration of that listener; false when there is none.
    virtual bool removeListener(const IValueListListener* listener) = 0;
    // Takes the other list's flag and entries without telling any listener.
    virtual IObservableValueList& assign(const IObservableValueList& other) = 0;
    using IValueList::assign;
};

}  // namespace zimra
