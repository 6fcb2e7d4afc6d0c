// The maker of named-pipe servers and clients of this platform.
#include "zimra/posix/CPipeManager.h"

#include "zimra/Create.h"
#include "zimra/posix/CPipeClient.h"
#include "zimra/posix/CPipeServer.h"

namespace zimra {

namespace posix {

P<IPipeServer> CPipeManager::createServer(const String& name) { return create<CPipeServer>(name); }

P<IPipeClient> CPipeManager::createClient(const String& name) { return create<CPipeClient>(name); }

}  // namespace posix

template <>
P<IPipeManager>& createSingleton<IPipeManager>(P<IPipeManager>& out) {
    out = create<posix::CPipeManager>();
    return out;
}

}  // namespace zimra
