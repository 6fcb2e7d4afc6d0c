// The global manager object that the layer hands to every device object.
#pragma once

#include <cstdint>
#include <string>

namespace scsi {

class ScsiManager {
public:
    // Makes sure the adapter list exists (empty; nothing is bound yet).
    ScsiManager();
    virtual ~ScsiManager() = default;

    // Lists the host adapters; false with "No Host Adapter found" when there are none.
    bool Init(bool extendedSearch);
    std::uint8_t GetLogFlag() const { return m_logFlag; }
    void SetLogFlag(std::uint8_t flag) { m_logFlag = flag; }
    std::uint16_t GetAdapterCount() const { return m_adapterCount; }
    const std::string& GetText() const { return m_text; }

private:
    std::uint16_t m_adapterCount = 0;
    std::string m_text;
    std::uint8_t m_logFlag = 1;
};

}  // namespace scsi
