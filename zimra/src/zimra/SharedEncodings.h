// Lock-free access to the encoding singletons for the string code's hot paths.
#pragma once

#include "zimra/ICharEncoding.h"
#include "zimra/P.h"

namespace zimra::detail {

// Each takes the object from the factory on its first call and keeps one reference of its own for
// the rest of the process, so that making a string never waits for the factory's lock and a
// string made during shutdown still finds its encoding.
const ICharEncoding* utf16Encoding();
const ICharEncoding* utf8Encoding();
const ICharEncoding* utf32Encoding();
const ICharEncoding* latin1Encoding();
const ICharEncoding* codePageEncoding();

template <class T>
T* retainForever(const P<T>& object) {
    if (object)
        object->addRef();
    return object.get();
}

}  // namespace zimra::detail
