// The system service's answers about the machine: name, memory, processors, displays, adapters, touch
// input, keep-awake requests, Controlled Folder Access and DPI awareness.
#include "zimra/posix/CSystem.h"

#include <unistd.h>

#include "zimra/CArray.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/Create.h"

namespace zimra::posix {

String CSystem::getComputerName() { return String(""); }

String CSystem::getControlledFolderAccessState() { return String("Controlled Folder Access is not activated"); }

void CSystem::getMemoryStatus(SMemoryStatus& out) { out = SMemoryStatus(); }

int32_t CSystem::getProcessorCount() { return 1; }

P<IProcessorInformation> CSystem::getProcessorInformation() {
    throw CMethodNotImplementedError(String("getProcessorInformation"), this);
}

bool CSystem::isTouchScreen() { return false; }

P<IArray> CSystem::getDisplays() { return create<CArray>(10); }

P<IArray> CSystem::getGraphicsAdapters() { return create<CArray>(10); }

P<IEnum> CSystem::getNetworkAdapters() { return create<CArray>(10)->createEnum(); }

bool CSystem::setExecutionState(int32_t /*flags*/) { return false; }

bool CSystem::isDpiAware() { return true; }

int32_t CSystem::getProcessDpiAwareness() { return 1; }

}  // namespace zimra::posix
