// Implementation base of one engine interface: a plain reference count and QueryInterface by id.
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

// The count is deliberately not atomic: engine objects are used by one thread at a time.
template <class I, InterfaceId Id>
class CInterface_Impl : public virtual I {
public:
    static constexpr InterfaceId kInterfaceId = Id;

    std::uint32_t AddRef() override { return ++m_refCount; }

    std::uint32_t Release() override {
        if (m_refCount <= 1) {
            m_refCount = 0;
            delete this;
            return 0;
        }
        return --m_refCount;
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

    std::uint32_t m_refCount = 1;
};

}  // namespace vexa
