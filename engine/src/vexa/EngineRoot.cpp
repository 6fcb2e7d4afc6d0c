// The engine's process-wide root object, default volume context and engine manager.
#include "vexa/EngineRoot.h"

#include "vexa/CEngineManager.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/CVolumeContext.h"

#include <mutex>

namespace vexa {

namespace {
class CEngineRoot final : public CInterface_Impl<IInterface, iid::Interface> {
public:
    CEngineRoot() : m_context(CPtr<IVolumeContext>::adopt(CVolumeContext::create())) {}
    bool QueryInterface(InterfaceId id, void** out) override {
        if (id == iid::VolumeContext) {
            *out = m_context.share();
            return true;
        }
        return CInterface_Impl::QueryInterface(id, out);
    }

private:
    CPtr<IVolumeContext> m_context;
};

struct Globals {
    std::mutex lock;
    CPtr<IEngineManager> manager = CPtr<IEngineManager>::adopt(CEngineManager::create());
};

Globals& globals() {
    static Globals instance;
    return instance;
}
}  // namespace

IInterface* engineRoot() {
    // Lives for the whole process; never released.
    static CEngineRoot* root = new CEngineRoot;
    return root;
}

IVolumeContext* defaultVolumeContext() { return query<IVolumeContext>(engineRoot(), iid::VolumeContext); }

IEngineManager* globalEngineManager() {
    std::lock_guard lock(globals().lock);
    return globals().manager.share();
}

void setGlobalEngineManager(IEngineManager* manager) {
    std::lock_guard lock(globals().lock);
    globals().manager = CPtr<IEngineManager>::retain(manager);
}

}  // namespace vexa
