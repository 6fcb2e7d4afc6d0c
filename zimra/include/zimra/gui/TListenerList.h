// The listener lists of windows and core windows: entries with or without a reference, notified from the
// newest to the oldest over the live list, each listener held while it is called.
#pragma once

#include <vector>

#include "zimra/IBase.h"
#include "zimra/PFrail.h"

namespace zimra::gui {

template <class I>
class TListenerList {
public:
    using Entry = PFrail<IBase>;

    void add(I* listener, bool owns) {
        if (listener)
            entries.emplace_back(static_cast<IBase*>(listener), owns);
    }
    // The first entry of that listener; an owned entry lets go of its reference.
    bool remove(const I* listener) {
        const IBase* key = listener;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->get() == key) {
                entries.erase(it);
                return true;
            }
        }
        return false;
    }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const std::vector<Entry>& getEntries() const { return entries; }
    void clear() { entries.clear(); }

    // A listener may remove itself (or others) while it is called: the walk goes by index over the live list
    // and skips an index the list no longer has.
    template <class Call>
    void notify(Call call) {
        for (size_t i = entries.size(); i-- > 0;) {
            if (i >= entries.size())
                continue;
            const PFrail<IBase> held(entries[i].get(), true);
            if (I* listener = dynamic_cast<I*>(held.get()))
                call(*listener);
        }
    }

private:
    std::vector<Entry> entries;
};

}  // namespace zimra::gui
