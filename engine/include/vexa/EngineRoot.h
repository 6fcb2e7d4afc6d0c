// Process-wide engine objects: the default volume context and the global engine manager.
#pragma once

#include "vexa/IEngineManager.h"
#include "vexa/IVolumeContext.h"

namespace vexa {

// The engine's root object; answers interface 19 with the default volume context.
IInterface* engineRoot();
// The default volume context with one reference for the caller.
IVolumeContext* defaultVolumeContext();
// The process-wide engine manager with one reference for the caller, or null when none is set.
IEngineManager* globalEngineManager();
// Replaces the process-wide engine manager (null clears it).
void setGlobalEngineManager(IEngineManager* manager);

}  // namespace vexa
