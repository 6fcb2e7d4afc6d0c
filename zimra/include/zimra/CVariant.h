// The scalar variants: one value fixed at construction.
#pragma once

#include <utility>

#include "zimra/CObject.h"
#include "zimra/IVariant.h"

namespace zimra {

class CJsonPrinter;

// The concrete scalar classes derive from one instance each and add their text and clone.
template <class T>
class CVariant : public CObject, public virtual IVariant {
public:
    explicit CVariant(T value) : value(std::move(value)) {}

    virtual T getValue() const { return value; }

private:
    // Reads the value of the framework's own classes in place instead of through a copy.
    friend class CJsonPrinter;

    const T value;
};

}  // namespace zimra
