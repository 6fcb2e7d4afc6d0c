// Lock-free access to the encoding singletons for the string code's hot paths.
#pragma once

#include <atomic>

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

// The slot is filled on first use instead of by a function-local static: a static's initialisation
// guard would be held while the factory's creation lock is awaited, and a thread that holds that lock
// (running some creator) and makes a string would wait for the guard: both would wait for ever.
// Threads that race on the first call all get the factory's one object; each keeps its reference.
template <class T, class Get>
T* sharedForever(std::atomic<T*>& slot, Get get) {
    T* object = slot.load(std::memory_order_acquire);
    if (!object) {
        object = retainForever(get());
        slot.store(object, std::memory_order_release);
    }
    return object;
}

}  // namespace zimra::detail
