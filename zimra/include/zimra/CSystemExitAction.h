// An action that ends the system's work loop: how other threads and user-interface code ask it to stop.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IAction.h"
#include "zimra/ISystem.h"
#include "zimra/P.h"

namespace zimra {

class CSystemExitAction : public CObject, public virtual IAction {
public:
    // Without a system the process-wide one is asked when the action runs.
    explicit CSystemExitAction(const P<ISystem>& system = P<ISystem>()) : system(system) {}
    void run() override;

private:
    P<ISystem> system;
};

}  // namespace zimra
