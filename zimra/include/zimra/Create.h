// create<T>: constructs a framework object whose initial reference the returned pointer adopts.
#pragma once

#include <utility>

#include "zimra/P.h"

namespace zimra {

// The source file and line that ask for an object; accepted ahead of the constructor arguments where the
// framework records allocation sites, and without effect on the object.
struct SourceSite {
    const char* file;
    int line;
};

// A constructor that throws leaves neither memory nor a reference behind.
template <class T, class... Args>
P<T> create(Args&&... args) {
    return P<T>::adopt(new T(std::forward<Args>(args)...));
}

template <class T, class... Args>
P<T> create(SourceSite, Args&&... args) {
    return P<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace zimra
