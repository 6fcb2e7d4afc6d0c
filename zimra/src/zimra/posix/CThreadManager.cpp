// The thread service of this platform: kernel thread ids.
#include "zimra/posix/CThreadManager.h"

#include <unistd.h>

namespace zimra {

namespace posix {

uint64_t CThreadManager::getCurrentThreadId() {
    return static_cast<uint64_t>(static_cast<uint32_t>(::gettid()));
}

}  // namespace posix

template <>
P<IThreadManager>& createSingleton<IThreadManager>(P<IThreadManager>& out) {
    out = create<posix::CThreadManager>();
    return out;
}

}  // namespace zimra
