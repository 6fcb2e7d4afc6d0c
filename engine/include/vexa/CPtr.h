// An owning pointer to an engine object: releases its one reference when it goes.
#pragma once

#include <utility>

namespace vexa {

template <class T>
class CPtr {
public:
    CPtr() = default;
    CPtr(std::nullptr_t) {}
    // Takes over a reference the caller already owns (the usual result of a create or query).
    static CPtr adopt(T* object) {
        CPtr p;
        p.m_object = object;
        return p;
    }
    // Adds a reference of its own.
    static CPtr retain(T* object) {
        if (object)
            object->AddRef();
        return adopt(object);
    }
    CPtr(const CPtr& other) : m_object(other.m_object) {
        if (m_object)
            m_object->AddRef();
    }
    CPtr(CPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CPtr& operator=(CPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CPtr() { reset(); }

    void reset() {
        if (T* object = std::exchange(m_object, nullptr))
            object->Release();
    }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(m_object, nullptr); }
    // A new reference for a caller who keeps it.
    T* share() const {
        if (m_object)
            m_object->AddRef();
        return m_object;
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const CPtr& other) const { return m_object == other.m_object; }

private:
    T* m_object = nullptr;
};

}  // namespace vexa
