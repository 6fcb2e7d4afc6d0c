// What an observable value list tells its listeners about changes of its entries.
#pragma once

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra {

class IObservableValueList;

// The name is the one the caller passed to the changing operation, not the normalised one.
class IValueListListener : public virtual IBase {
public:
    virtual void valueChanged(IObservableValueList* list, const String& name) = 0;
    virtual void valueAdded(IObservableValueList* list, const String& name) = 0;
    virtual void valueRemoved(IObservableValueList* list, const String& name) = 0;
    virtual void cleared(IObservableValueList* list) = 0;
};

}  // namespace zimra
