// The mutex factory of this platform and the process-wide one behind createMutex.
#include "zimra/posix/CMutexFactory.h"

#include "zimra/Create.h"
#include "zimra/posix/CGlobalMutexImpl.h"
#include "zimra/posix/CMutexImpl.h"

namespace zimra {

namespace posix {

P<IMutex> CMutexFactory::createMutex() {
    return create<CMutexImpl>();
}

P<IMutex> CMutexFactory::createGlobalMutex(const std::string& name) {
    return create<CGlobalMutexImpl>(name);
}

}  // namespace posix

template <>
P<IMutexFactory>& createSingleton<IMutexFactory>(P<IMutexFactory>& out) {
    out = create<posix::CMutexFactory>();
    return out;
}

P<IMutex> createMutex() {
    // Not in the object factory's registry: the factory itself needs mutexes before it exists.
    static const P<IMutexFactory> processFactory = create<posix::CMutexFactory>();
    return processFactory->createMutex();
}

}  // namespace zimra
