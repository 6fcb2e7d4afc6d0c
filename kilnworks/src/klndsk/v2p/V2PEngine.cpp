// The engine functions the project volume resolves itself.
#include "klndsk/V2PEngine.h"

#include "vexa/CEngineString.h"
#include "vexa/ISource.h"

#include <dlfcn.h>
#include <mutex>

namespace klndsk {

namespace v2pengine {
std::mutex g_lock;
void* g_handle = nullptr;
V2PEngineFunctions g_functions;
}  // namespace v2pengine

void v2pResolve(void* libraryHandle) {
    std::lock_guard guard(v2pengine::g_lock);
    if (libraryHandle == v2pengine::g_handle)
        return;
    v2pengine::g_handle = libraryHandle;
    V2PEngineFunctions functions;
    if (libraryHandle) {
        functions.getMan = reinterpret_cast<vexa::IInterface* (*)()>(::dlsym(libraryHandle, "VEXA_GetMan"));
        functions.getGlobalDiscImageCreatorFactory = reinterpret_cast<bool (*)(vexa::InterfaceId, void**)>(
            ::dlsym(libraryHandle, "VEXA_Project_GetGlobalDiscImageCreatorFactory"));
        functions.createDataProject =
            reinterpret_cast<bool (*)(vexa::InterfaceId, void**)>(::dlsym(libraryHandle, "VEXA_Project_CreateDataProject"));
    }
    v2pengine::g_functions = functions;
}

const V2PEngineFunctions& v2pFunctions() { return v2pengine::g_functions; }

vexa::CPtr<vexa::IManager> v2pEngineManager() {
    auto getMan = v2pengine::g_functions.getMan;
    if (!getMan)
        return {};
    auto manager = vexa::CPtr<vexa::IInterface>::adopt(getMan());
    return vexa::CPtr<vexa::IManager>::adopt(vexa::query<vexa::IManager>(manager.get(), vexa::iid::Manager));
}

vexa::CPtr<vexa::IString> v2pNullSource() {
    // Lives for the whole process.
    static vexa::IString* text = vexa::CEngineString::fromUtf8(vexa::kNullSource);
    return vexa::CPtr<vexa::IString>::retain(text);
}

}  // namespace klndsk
