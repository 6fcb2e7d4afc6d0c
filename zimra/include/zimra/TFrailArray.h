// A listener list for one listener interface: the typed face of CFrailArrayTemplateBase.
#pragma once

#include "zimra/CFrailArrayTemplateBase.h"

namespace zimra {

template <class I>
class TFrailArray : public CFrailArrayTemplateBase {
public:
    // The entry keeps the owns flag the caller's PFrail carries.
    void add(const PFrail<I>& listener) { addEntry(PFrail<IBase>(listener)); }
    void add(I* listener, bool owns) { addEntry(PFrail<IBase>(listener, owns)); }
    bool remove(const I* listener) { return removeEntry(listener); }

    // The listener behind an entry that a walk over this list yields.
    static I* getListener(const PFrail<IBase>& entry) { return dynamic_cast<I*>(entry.get()); }
};

}  // namespace zimra
