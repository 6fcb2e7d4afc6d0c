// An action that ends the system's work loop: how other threads and user-interface code ask it to stop.
#include "zimra/CSystemExitAction.h"

#include "zimra/CGlobalObjFactory.h"

namespace zimra {

void CSystemExitAction::run() {
    P<ISystem> target = system ? system : get<ISystem>();
    if (target)
        target->requestExit();
}

}  // namespace zimra
