// The shared null strings: "no text" in each storage, wherever a null pointer would otherwise be.
#pragma once

#include <atomic>
#include <utility>

#include "zimra/IString.h"
#include "zimra/P.h"

namespace zimra {

// A storage S made over an empty text in copy mode, which answers isNull with true. T is the
// storage's character unit.
template <class T, class S>
class TNullString : public S {
public:
    template <class... Args>
    explicit TNullString(Args&&... args) : S(std::forward<Args>(args)...) {}

    bool isNull() const override { return true; }

    // The null of every empty and moved-from handle is taken and dropped on each move of a string, from
    // every thread. Once it is kept for the rest of the process its count no longer changes, so those
    // moves write to no shared memory. Only a null that nothing will ever free may be kept so.
    void keepForever() const noexcept { forever.store(true, std::memory_order_release); }
    void addRef() const override {
        if (!forever.load(std::memory_order_relaxed))
            S::addRef();
    }
    void release() const override {
        if (!forever.load(std::memory_order_relaxed))
            S::release();
    }

private:
    mutable std::atomic<bool> forever{false};
};

// Each is made once by the global object factory under its own key and lives with it.
const P<IString>& getNullUTF8String();      // the null of String() and of most null inputs
const P<IString>& getNullWCharString();
const P<IString>& getNullCodePageString();
const P<IString>& getNullLatin1String();
const P<IString>& getNullUTF16String();
const P<IString>& getNullUTF32String();
// Empty but not null: a UTF-8 string over "" in reference mode.
const P<IString>& getEmptyUTF8String();

}  // namespace zimra
