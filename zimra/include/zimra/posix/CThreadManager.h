// The thread service of this platform.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IThreadManager.h"

namespace zimra::posix {

class CThreadManager : public CObject, public virtual IThreadManager {
public:
    uint64_t getCurrentThreadId() override;
};

}  // namespace zimra::posix
