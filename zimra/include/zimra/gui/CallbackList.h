// A singly linked list of callbacks that a framework control keeps for its change or click notifications.
#pragma once

#include <functional>

namespace zimra::gui {

template <class Window>
struct CallbackNode {
    std::function<void(Window*)> function;
    const CallbackNode* next = nullptr;
};

// Each node is called with the window; the next node is read before the call, so a callback may unlink itself.
template <class Window>
void callEach(const CallbackNode<Window>* head, Window* window) {
    while (head) {
        const CallbackNode<Window>* next = head->next;
        if (head->function)
            head->function(window);
        head = next;
    }
}

}  // namespace zimra::gui
