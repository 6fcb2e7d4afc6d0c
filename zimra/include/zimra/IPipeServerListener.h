// What a pipe server tells of its connections, on its listening thread and under its lock.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

class IPipeClient;
class IPipeServer;

class IPipeServerListener : public virtual IBase {
public:
    virtual void onClientConnected(IPipeServer& server, IPipeClient& client) = 0;
    virtual void onClientDisconnected(IPipeServer& server, IPipeClient& client) = 0;
    // The client has unread bytes and no user object.
    virtual void onClientData(IPipeServer& server, IPipeClient& client) = 0;
};

}  // namespace zimra
