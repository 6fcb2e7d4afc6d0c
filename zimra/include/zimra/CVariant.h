// The scalar variants: one value fixed at construction.
#pragma once

#include <utility>

#include "zimra/CObject.h"
#include "zimra/IVariant.h"

namespace zimra {

// The concrete scalar classes derive from one instance each and add their text and clone.
template <class T>
class CVariant : public CObject, public virtual IVariant {
public:
    explicit CVariant(T value) : value(std::move(value)) {}

    virtual T getValue() const { return value; }

private:
    const T value;
};

}  // namespace zimra
