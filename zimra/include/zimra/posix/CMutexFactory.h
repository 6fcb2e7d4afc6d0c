// The mutex factory of this platform: stateless.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IMutexFactory.h"

namespace zimra::posix {

class CMutexFactory : public CObject, public virtual IMutexFactory {
public:
    P<IMutex> createMutex() override;
    P<IMutex> createGlobalMutex(const std::string& name) override;
};

}  // namespace zimra::posix
