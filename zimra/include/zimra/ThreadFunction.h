// What a thread started through the thread manager runs: an entry function, its context and a keep-alive.
#pragma once

#include "zimra/IBase.h"
#include "zimra/PFrail.h"

namespace zimra {

struct ThreadFunction {
    // With the owns flag set the thread object keeps the object alive for its own lifetime.
    PFrail<IBase> keepAlive;
    void (*entry)(void* context) = nullptr;
    void* context = nullptr;
};

}  // namespace zimra
