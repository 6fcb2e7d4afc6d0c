// A list of argument-less callbacks bound to objects, called newest first.
#include "zimra/CDelegateList.h"

#include <utility>

namespace zimra {

uint64_t CDelegateList::add(IBase* target, Function function, bool owns) {
    auto node = std::make_shared<Node>();
    node->target = target;
    if (owns)
        node->owned = P<IBase>(target);
    node->function = std::move(function);
    std::lock_guard<std::mutex> lock(mutex);
    node->id = nextId++;
    nodes.insert(nodes.begin(), node);
    return node->id;
}

bool CDelegateList::remove(uint64_t id) {
    std::shared_ptr<Node> removed;
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        if ((*it)->id == id) {
            // Released after the lock: an owned target's destructor may come back to this list.
            removed = *it;
            removed->removed = true;
            nodes.erase(it);
            return true;
        }
    }
    return false;
}

int32_t CDelegateList::removeAllOf(const IBase* target) {
    std::vector<std::shared_ptr<Node>> removed;
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = nodes.begin(); it != nodes.end();) {
        if ((*it)->target == target) {
            (*it)->removed = true;
            removed.push_back(*it);
            it = nodes.erase(it);
        } else {
            ++it;
        }
    }
    return static_cast<int32_t>(removed.size());
}

bool CDelegateList::isEmpty() const {
    std::lock_guard<std::mutex> lock(mutex);
    return nodes.empty();
}

int32_t CDelegateList::getCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int32_t>(nodes.size());
}

void CDelegateList::clear() {
    std::vector<std::shared_ptr<Node>> removed;
    std::lock_guard<std::mutex> lock(mutex);
    removed.swap(nodes);
    for (const auto& node : removed)
        node->removed = true;
}

void CDelegateList::call() {
    std::vector<std::shared_ptr<Node>> snapshot;
    {
        std::lock_guard<std::mutex> lock(mutex);
        snapshot = nodes;
    }
    for (const auto& node : snapshot) {
        if (!node->removed && node->function)
            node->function();
    }
}

}  // namespace zimra
