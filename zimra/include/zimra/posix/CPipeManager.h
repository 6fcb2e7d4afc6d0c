// The maker of named-pipe servers and clients of this platform.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IPipeManager.h"

namespace zimra::posix {

class CPipeManager : public CObject, public virtual IPipeManager {
public:
    P<IPipeServer> createServer(const String& name) override;
    P<IPipeClient> createClient(const String& name) override;
};

}  // namespace zimra::posix
