// A multicast callback held as a public member of the object that fires it (a process's `finished`).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace zimra {

// Handlers are called in the order they were added, under the event's lock, so a handler must not add or
// remove handlers of the same event.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { clear(); }

    // The handler's identifier, for remove.
    uint64_t add(Handler handler) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        const uint64_t id = nextId++;
        handlers.emplace_back(id, std::move(handler));
        return id;
    }
    bool remove(uint64_t id) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if (it->first == id) {
                handlers.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        handlers.clear();
    }
    bool hasHandlers() {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return !handlers.empty();
    }
    void fire(Args... args) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (const auto& entry : handlers) {
            if (entry.second)
                entry.second(args...);
        }
    }

private:
    std::recursive_mutex mutex;
    std::vector<std::pair<uint64_t, Handler>> handlers;
    uint64_t nextId = 1;
};

}  // namespace zimra
