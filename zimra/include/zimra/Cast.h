// Conversion between the interfaces of one framework object: cast<T> (null when it does not match) and
// checkedCast<T> (CCastError when it does not match).
#pragma once

#include "zimra/CCastError.h"
#include "zimra/IBase.h"

namespace zimra {

// Adds no reference: copy the result into a P<T> to keep it. An object whose queryCast refuses T is never
// returned as a T, even when it implements T. A named delegate answers instead of the object; aggregated
// objects are tried after the object itself, in list order, without following their own delegates.
template <class T>
const T* cast(const IBase* object, bool followDelegate = true) {
    if (!object)
        return nullptr;
    IBase* delegate = nullptr;
    CastListNode* aggregates = nullptr;
    if (!object->queryCast(typeid(T), delegate, aggregates))
        return nullptr;
    if (delegate && followDelegate)
        return cast<T>(delegate, true);
    if (const T* found = dynamic_cast<const T*>(object))
        return found;
    for (const CastListNode* node = aggregates; node; node = node->next) {
        if (const T* found = cast<T>(node->object, false))
            return found;
    }
    return nullptr;
}

template <class T>
T* cast(IBase* object, bool followDelegate = true) {
    return const_cast<T*>(cast<T>(static_cast<const IBase*>(object), followDelegate));
}

// A null object gives null without an error.
template <class T>
const T* checkedCast(const IBase* object) {
    const T* found = cast<T>(object, true);
    if (!found && object)
        throw CCastError(object, typeid(T));
    return found;
}

template <class T>
T* checkedCast(IBase* object) {
    return const_cast<T*>(checkedCast<T>(static_cast<const IBase*>(object)));
}

}  // namespace zimra
