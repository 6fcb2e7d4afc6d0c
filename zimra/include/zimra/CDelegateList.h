// A list of argument-less callbacks bound to objects, called newest first.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "zimra/IBase.h"
#include "zimra/P.h"

namespace zimra {

// Safe to use from any thread. A call walks a snapshot, so a delegate may add or remove delegates
// (itself included) while the list is being called; those changes count from the next call on.
class CDelegateList {
public:
    using Function = std::function<void()>;

    CDelegateList() = default;
    CDelegateList(const CDelegateList&) = delete;
    CDelegateList& operator=(const CDelegateList&) = delete;

    // Puts a delegate at the head and returns its id for remove. With owns the list keeps target alive
    // until the delegate is removed or the list is destroyed; otherwise the caller removes the delegate
    // before target goes away.
    uint64_t add(IBase* target, Function function, bool owns = false);

    template <class T>
    uint64_t add(T* target, void (T::*member)(), bool owns = false) {
        return add(target, [target, member] { (target->*member)(); }, owns);
    }

    bool remove(uint64_t id);
    // Removes every delegate bound to target; returns how many there were.
    int32_t removeAllOf(const IBase* target);
    bool isEmpty() const;
    int32_t getCount() const;
    void clear();

    // Calls each delegate from the head (the newest) to the end; one removed meanwhile is not called.
    void call();

private:
    struct Node {
        uint64_t id = 0;
        IBase* target = nullptr;
        P<IBase> owned;
        Function function;
        std::atomic<bool> removed{false};
    };

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Node>> nodes;  // newest first
    uint64_t nextId = 1;
};

}  // namespace zimra
