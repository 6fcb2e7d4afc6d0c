// The process-wide owner of the transport provider and the list of host adapters.
#pragma once

#include "scsi/transport/IAspiProvider.h"
#include "scsi/transport/IHostAdapter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace scsi {

class AspiManager {
public:
    // The singleton, created once on first use (also when several threads ask at once).
    static AspiManager& Instance();

    // Binds the provider that serves the entry points; null unbinds. passThrough tells that time-outs
    // are set per command before it is sent. Binding does not build the adapter list.
    void BindProvider(std::shared_ptr<IAspiProvider> provider, bool passThrough);
    std::shared_ptr<IAspiProvider> Provider();
    bool IsPassThrough();

    // Binds the SG_IO provider when none is bound, then lists the host adapters.
    bool Init(bool extendedSearch);
    void Clear();
    std::uint16_t GetAdapterCount();
    std::string GetText();
    void SetText(const std::string& text);
    std::uint32_t GetSupportInfo();
    IHostAdapter* GetAdapter(std::uint16_t index);
    bool GetAdapterInfo(std::uint16_t index, std::uint16_t* maxTargets, std::uint32_t* maxTransfer, char* name17);

    // Sends a block; while the provider answers Busy it is sent again after a short pause, for at most
    // a few seconds. Answers the last status, or none when no provider is bound.
    static bool Send(IAspiProvider* provider, SrbHeader* srb, std::uint32_t* status);

    AspiManager(const AspiManager&) = delete;
    AspiManager& operator=(const AspiManager&) = delete;

private:
    AspiManager() = default;
    ~AspiManager();

    std::recursive_mutex m_lock;
    std::shared_ptr<IAspiProvider> m_provider;
    bool m_passThrough = false;
    std::uint32_t m_supportInfo = 0;
    std::string m_text;
    std::vector<IHostAdapter*> m_adapters;
};

// The process-wide EPST flag: set when a host adapter's identifier begins with "epst".
bool GetEpstFlag();
void SetEpstFlag(bool value);

}  // namespace scsi
