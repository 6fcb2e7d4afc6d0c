// The thread service of the global object factory.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class IThreadManager : public virtual IBase {
public:
    // The calling thread's operating-system id, zero-extended to 64 bits.
    virtual uint64_t getCurrentThreadId() = 0;
};

template <>
P<IThreadManager>& createSingleton<IThreadManager>(P<IThreadManager>& out);

}  // namespace zimra
