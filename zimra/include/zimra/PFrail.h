// The listener-list pointer: holds its object with a reference only when its owns flag is set.
#pragma once

#include <type_traits>

#include "zimra/IBase.h"

namespace zimra {

template <class T>
class PFrail {
public:
    // Null, owning: an emptied list slot looks like this.
    PFrail() noexcept = default;

    PFrail(T* object, bool owns) noexcept : object(object), owns(owns) { addRefIfOwned(); }

    PFrail(const PFrail& other) noexcept : object(other.object), owns(other.owns) { addRefIfOwned(); }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    PFrail(const PFrail<U>& other) noexcept : object(other.get()), owns(other.isOwning()) {
        addRefIfOwned();
    }

    // The new object gains its reference before the old one is released, so self-assignment is safe.
    PFrail& operator=(const PFrail& other) noexcept {
        T* incoming = other.object;
        const bool incomingOwns = other.owns;
        if (incoming && incomingOwns)
            static_cast<const IBase*>(incoming)->addRef();
        T* old = object;
        const bool oldOwns = owns;
        object = incoming;
        owns = incomingOwns;
        if (old && oldOwns)
            static_cast<const IBase*>(old)->release();
        return *this;
    }

    ~PFrail() { reset(); }

    // Lets go of the object; the owns flag keeps its value.
    void reset() noexcept {
        T* old = object;
        object = nullptr;
        if (old && owns)
            static_cast<const IBase*>(old)->release();
    }

    T* get() const noexcept { return object; }
    T* operator->() const noexcept { return object; }
    bool isOwning() const noexcept { return owns; }
    explicit operator bool() const noexcept { return object != nullptr; }

private:
    void addRefIfOwned() noexcept {
        if (object && owns)
            static_cast<const IBase*>(object)->addRef();
    }

    T* object = nullptr;
    bool owns = true;
};

}  // namespace zimra
