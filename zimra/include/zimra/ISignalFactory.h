// The maker of signals of the global object factory, and the shortcut every user takes.
#pragma once

#include "zimra/IBase.h"
#include "zimra/ISignal.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class ISignalFactory : public virtual IBase {
public:
    // A manual-reset signal stays set until reset; an automatic one lets one waiter through and clears.
    virtual P<ISignal> create(bool manualReset, bool initiallySet) = 0;
};

template <>
P<ISignalFactory>& createSingleton<ISignalFactory>(P<ISignalFactory>& out);

// A new signal from the factory of the global object factory.
P<ISignal> createSignal(bool manualReset, bool initiallySet);

}  // namespace zimra
