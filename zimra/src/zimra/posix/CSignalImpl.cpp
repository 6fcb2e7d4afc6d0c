// The signal of this platform and its factory.
#include "zimra/posix/CSignalImpl.h"

#include <chrono>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"

namespace zimra {

namespace posix {

CSignalImpl::CSignalImpl(bool manualReset, bool initiallySet) : manualReset(manualReset), state(initiallySet) {}

bool CSignalImpl::set() {
    std::lock_guard<std::mutex> lock(mutex);
    state = true;
    if (manualReset)
        changed.notify_all();
    else
        changed.notify_one();
    return true;
}

bool CSignalImpl::reset() {
    std::lock_guard<std::mutex> lock(mutex);
    state = false;
    return true;
}

bool CSignalImpl::isSet() { return wait(0); }

bool CSignalImpl::wait(int64_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex);
    const auto isSetNow = [this] { return state; };
    bool signalled;
    if (milliseconds < 0)
        signalled = (changed.wait(lock, isSetNow), true);
    else
        signalled = changed.wait_for(lock, std::chrono::milliseconds(milliseconds), isSetNow);
    if (signalled && !manualReset)
        state = false;
    return signalled;
}

P<ISignal> CSignalFactory::create(bool manualReset, bool initiallySet) {
    return zimra::create<CSignalImpl>(manualReset, initiallySet);
}

}  // namespace posix

template <>
P<ISignalFactory>& createSingleton<ISignalFactory>(P<ISignalFactory>& out) {
    out = create<posix::CSignalFactory>();
    return out;
}

P<ISignal> createSignal(bool manualReset, bool initiallySet) {
    return CGlobalObjFactory::get<ISignalFactory>()->create(manualReset, initiallySet);
}

}  // namespace zimra
