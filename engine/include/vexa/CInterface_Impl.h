// Implementation bases of one engine interface: a reference count and QueryInterface by id.
#pragma once

#include "vexa/IInterface.h"

#include <atomic>

namespace vexa {

// Answers id 0 and the template's id with the object itself. Release destroys the object once the
// count falls to 0 or below, so an object released once too often is destroyed, never resurrected.
// The count is deliberately not atomic: these objects are used by one thread at a time.
template <class I, InterfaceId Id>
class CInterface_Impl : public virtual I {
public:
    static constexpr InterfaceId kInterfaceId = Id;

    std::uint32_t AddRef() override { return static_cast<std::uint32_t>(++m_refCount); }

    std::uint32_t Release() override {
        if (--m_refCount <= 0) {
            m_refCount = 0;
            delete this;
            return 0;
        }
        return static_cast<std::uint32_t>(m_refCount);
    }

    bool QueryInterface(InterfaceId id, void** out) override {
        if (id == iid::Interface) {
            *out = static_cast<IInterface*>(this);
            AddRef();
            return true;
        }
        if (id == Id) {
            *out = static_cast<I*>(this);
            AddRef();
            return true;
        }
        *out = nullptr;
        return false;
    }

    virtual ~CInterface_Impl() = default;

protected:
    CInterface_Impl() = default;
    CInterface_Impl(const CInterface_Impl&) = delete;
    CInterface_Impl& operator=(const CInterface_Impl&) = delete;

    std::int32_t m_refCount = 1;
};

// The same with a count changed only by atomic operations: for objects that several threads
// reference at once (property stores travel with messages between engine threads and pages).
template <class I, InterfaceId Id>
class CThreadSafeInterface_Impl : public virtual I {
public:
    static constexpr InterfaceId kInterfaceId = Id;

    std::uint32_t AddRef() override { return static_cast<std::uint32_t>(m_refCount.fetch_add(1) + 1); }

    std::uint32_t Release() override {
        const std::int32_t count = m_refCount.fetch_sub(1) - 1;
        if (count <= 0) {
            delete this;
            return 0;
        }
        return static_cast<std::uint32_t>(count);
    }

    bool QueryInterface(InterfaceId id, void** out) override {
        if (id == iid::Interface) {
            *out = static_cast<IInterface*>(this);
            AddRef();
            return true;
        }
        if (id == Id) {
            *out = static_cast<I*>(this);
            AddRef();
            return true;
        }
        *out = nullptr;
        return false;
    }

    virtual ~CThreadSafeInterface_Impl() = default;

protected:
    CThreadSafeInterface_Impl() = default;
    CThreadSafeInterface_Impl(const CThreadSafeInterface_Impl&) = delete;
    CThreadSafeInterface_Impl& operator=(const CThreadSafeInterface_Impl&) = delete;

    std::atomic<std::int32_t> m_refCount{1};
};

}  // namespace vexa
