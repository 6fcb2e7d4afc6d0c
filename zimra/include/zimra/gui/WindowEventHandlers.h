// The focus-order delegate of a window and the handler lists through which code outside a window sees its
// key and mouse-wheel events.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <utility>
#include <vector>

#include "zimra/IBase.h"
#include "zimra/P.h"

namespace zimra::gui {

class IWindow;

// Tells the keyboard focus order around a window (the Tab key).
class IWindowDelegate : public virtual IBase {
public:
    // The window after (before) `window` in the focus order, or null when there is none.
    virtual P<IWindow> getNextInFocusOrder(IWindow* window) = 0;
    virtual P<IWindow> getPreviousInFocusOrder(IWindow* window) = 0;
};

// Handlers called with every event of one kind of a window, the newest first. A handler may remove itself
// or others while it is called; one added meanwhile is called from the next event on.
template <class Event>
class CEventHandlerList {
public:
    using Handler = std::function<void(Event*)>;

    // The key with which the handler is removed.
    int32_t add(Handler handler) {
        entries.emplace_front(++lastKey, std::move(handler));
        return lastKey;
    }
    bool remove(int32_t key) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == key) {
                entries.erase(it);
                return true;
            }
        }
        return false;
    }
    size_t size() const { return entries.size(); }

    void call(Event* event) {
        std::vector<int32_t> keys;
        for (const auto& entry : entries)
            keys.push_back(entry.first);
        for (const int32_t key : keys) {
            for (const auto& entry : entries) {
                if (entry.first == key) {
                    const Handler handler = entry.second;
                    handler(event);
                    break;
                }
            }
        }
    }

private:
    std::list<std::pair<int32_t, Handler>> entries;
    int32_t lastKey = 0;
};

}  // namespace zimra::gui
