// The engine functions the project volume resolves from the engine library itself.
#pragma once

#include "vexa/CPtr.h"
#include "vexa/IManager.h"

namespace klndsk {

// The engine library's three functions the adapter uses; null when not resolved.
struct V2PEngineFunctions {
    vexa::IInterface* (*getMan)() = nullptr;
    bool (*getGlobalDiscImageCreatorFactory)(vexa::InterfaceId, void**) = nullptr;
    bool (*createDataProject)(vexa::InterfaceId, void**) = nullptr;
};

// Resolves the three functions from a library handle (dlopen) once per handle.
void v2pResolve(void* libraryHandle);
const V2PEngineFunctions& v2pFunctions();
// The engine manager through VEXA_GetMan, or null.
vexa::CPtr<vexa::IManager> v2pEngineManager();
// The engine string "null:", the source of new folders; made once and kept.
vexa::CPtr<vexa::IString> v2pNullSource();

}  // namespace klndsk
