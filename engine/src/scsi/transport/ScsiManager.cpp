// The global manager object: runs the adapter listing and keeps the log flag for new devices.
#include "scsi/transport/ScsiManager.h"

#include "scsi/transport/AspiManager.h"

namespace scsi {

ScsiManager::ScsiManager() { AspiManager::Instance(); }

bool ScsiManager::Init(bool extendedSearch) {
    AspiManager& manager = AspiManager::Instance();
    if (!manager.Init(extendedSearch)) {
        m_text = manager.GetText();
        return false;
    }
    m_adapterCount = manager.GetAdapterCount();
    if (m_adapterCount == 0) {
        m_text = "No Host Adapter found";
        return false;
    }
    return true;
}

}  // namespace scsi
