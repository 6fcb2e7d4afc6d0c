// The maker of named-pipe servers and clients of the global object factory.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IPipeClient.h"
#include "zimra/IPipeServer.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

// A pipe name is any text; it stands for a socket in the user's private runtime folder
// ($XDG_RUNTIME_DIR/kilnworks27), so only processes of the same user meet there.
class IPipeManager : public virtual IBase {
public:
    // Neither opens anything yet.
    virtual P<IPipeServer> createServer(const String& name) = 0;
    virtual P<IPipeClient> createClient(const String& name) = 0;
};

template <>
P<IPipeManager>& createSingleton<IPipeManager>(P<IPipeManager>& out);

}  // namespace zimra
