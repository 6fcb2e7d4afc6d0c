// The creator through which the global object factory makes a registered object on its first request.
#pragma once

#include "zimra/Create.h"
#include "zimra/P.h"

namespace zimra {

// Stores a new object in `out` and returns `out`. For a class this default makes the class itself; a
// service reached through an interface declares an explicit specialization beside the interface and
// defines it with the implementation.
template <class T>
P<T>& createSingleton(P<T>& out) {
    out = create<T>();
    return out;
}

}  // namespace zimra
