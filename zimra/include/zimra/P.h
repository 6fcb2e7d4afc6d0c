// The strong smart pointers: P<T> owns one reference, PC<T> the same for a read-only object.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "zimra/IBase.h"

namespace zimra {

// One pointer wide and passed by value across all framework interfaces. Every count change goes through the
// object's IBase, so a subclass's own addRef/release is always reached.
template <class T>
class P {
public:
    using element_type = T;

    P() noexcept = default;
    P(std::nullptr_t) noexcept {}

    // Takes a new reference: for keeping an object known by a raw pointer (the result of cast<T>, `this`).
    P(T* object) noexcept : pointer(object) { addRefOf(pointer); }

    // Takes over the initial reference of a freshly constructed object without adding one.
    static P adopt(T* fresh) noexcept {
        P result;
        result.pointer = fresh;
        return result;
    }

    P(const P& other) noexcept : pointer(other.pointer) { addRefOf(pointer); }
    P(P&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    P(const P<U>& other) noexcept : pointer(other.get()) {
        addRefOf(pointer);
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    P(P<U>&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}

    ~P() { releaseOf(pointer); }

    // The new object gains its reference before the old one loses its own, and the old one is released only
    // after this pointer already holds the new value: assigning a pointer to itself, or one the old object
    // owns, stays safe.
    P& operator=(const P& other) noexcept {
        T* incoming = other.pointer;
        addRefOf(incoming);
        replace(incoming);
        return *this;
    }

    // The source is read and emptied before the old object is released, so self-move and moving from a
    // pointer that lives inside the old object are safe.
    P& operator=(P&& other) noexcept {
        replace(std::exchange(other.pointer, nullptr));
        return *this;
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    P& operator=(const P<U>& other) noexcept {
        T* incoming = other.get();
        addRefOf(incoming);
        replace(incoming);
        return *this;
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    P& operator=(P<U>&& other) noexcept {
        T* incoming = std::exchange(other.pointer, nullptr);
        replace(incoming);
        return *this;
    }

    P& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    void reset() noexcept { replace(nullptr); }

    // Lets go of the object without releasing it: the caller takes over the reference, or the object
    // keeps no count.
    T* detach() noexcept { return std::exchange(pointer, nullptr); }

    void swap(P& other) noexcept { std::swap(pointer, other.pointer); }

    T* get() const noexcept { return pointer; }
    T* operator->() const noexcept { return pointer; }
    T& operator*() const noexcept { return *pointer; }
    explicit operator bool() const noexcept { return pointer != nullptr; }

    template <class U>
    bool operator==(const P<U>& other) const noexcept {
        return pointer == other.get();
    }
    bool operator==(const T* other) const noexcept { return pointer == other; }
    bool operator==(std::nullptr_t) const noexcept { return pointer == nullptr; }

private:
    template <class U>
    friend class P;

    static void addRefOf(T* object) noexcept {
        if (object)
            static_cast<const IBase*>(object)->addRef();
    }
    static void releaseOf(T* object) noexcept {
        if (object)
            static_cast<const IBase*>(object)->release();
    }
    void replace(T* incoming) noexcept {
        T* old = pointer;
        pointer = incoming;
        releaseOf(old);
    }

    T* pointer = nullptr;
};

// The strong pointer to a read-only object: the same pointer, giving only const access.
template <class T>
using PC = P<const T>;

template <class T>
void swap(P<T>& a, P<T>& b) noexcept {
    a.swap(b);
}

}  // namespace zimra
