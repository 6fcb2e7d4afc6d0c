// The common implementation base of every framework class: a reference count and the IBase operations.
#pragma once

#include "zimra/CReferencable.h"
#include "zimra/IBase.h"

namespace zimra {

// Implementation classes derive from CObject first, then from the interfaces they implement. The overrides
// below serve both CReferencable and IBase, so a subclass that replaces one of them is reached through
// every interface.
class CObject : public CReferencable, public virtual IBase {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    ~CObject() override = default;

    void addRef() const override { CReferencable::addRef(); }
    void release() const override { CReferencable::release(); }

    bool queryCast(const std::type_info&, IBase*&, CastListNode*&) const override { return true; }

    // The object's dynamic type name followed by " object".
    String toString() const override;
};

}  // namespace zimra
