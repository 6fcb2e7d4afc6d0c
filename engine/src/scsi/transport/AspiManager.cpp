// The transport's singleton: provider binding, the host adapter list and the busy-retrying send.
#include "scsi/transport/AspiManager.h"

#include "scsi/transport/CAspiHostAdapter.h"
#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"
#include "scsi/transport/SgIoProvider.h"

#include <atomic>
#include <cstring>

namespace scsi {

namespace aspimanager_cpp {
std::atomic<bool> g_epst{false};
// A provider that keeps answering Busy gets this many resends, one pause apart.
constexpr int kBusyResends = 500;
constexpr std::int64_t kBusyPauseMs = 10;
}  // namespace aspimanager_cpp

bool GetEpstFlag() { return aspimanager_cpp::g_epst.load(); }
void SetEpstFlag(bool value) { aspimanager_cpp::g_epst.store(value); }

AspiManager& AspiManager::Instance() {
    static AspiManager* instance = new AspiManager();
    return *instance;
}

AspiManager::~AspiManager() { Clear(); }

void AspiManager::BindProvider(std::shared_ptr<IAspiProvider> provider, bool passThrough) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_provider = std::move(provider);
    m_passThrough = m_provider && passThrough;
}

std::shared_ptr<IAspiProvider> AspiManager::Provider() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_provider;
}

bool AspiManager::IsPassThrough() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_passThrough;
}

void AspiManager::Clear() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (IHostAdapter* adapter : m_adapters)
        if (adapter)
            adapter->Release();
    m_adapters.clear();
}

std::uint16_t AspiManager::GetAdapterCount() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return static_cast<std::uint16_t>(m_adapters.size());
}

std::string AspiManager::GetText() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_text;
}

void AspiManager::SetText(const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_text = text;
}

std::uint32_t AspiManager::GetSupportInfo() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_supportInfo;
}

IHostAdapter* AspiManager::GetAdapter(std::uint16_t index) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return index < m_adapters.size() ? m_adapters[index] : nullptr;
}

bool AspiManager::GetAdapterInfo(std::uint16_t index, std::uint16_t* maxTargets, std::uint32_t* maxTransfer,
                                 char* name17) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index >= m_adapters.size() || !m_adapters[index] || m_adapters[index]->IsFailed())
        return false;
    IHostAdapter* adapter = m_adapters[index];
    if (maxTargets)
        *maxTargets = static_cast<std::uint16_t>(adapter->GetMaxTargets());
    if (maxTransfer)
        *maxTransfer = adapter->GetMaxTransfer();
    if (name17) {
        std::memset(name17, 0, 17);
        std::strncpy(name17, adapter->GetName().c_str(), 16);
    }
    return true;
}

bool AspiManager::Send(IAspiProvider* provider, SrbHeader* srb, std::uint32_t* status) {
    if (!provider)
        return false;
    std::uint32_t answer = provider->SendASPI32Command(srb);
    for (int resend = 0; answer == srbstatus::Busy && resend < aspimanager_cpp::kBusyResends; ++resend) {
        Clock().SleepMs(aspimanager_cpp::kBusyPauseMs);
        srb->status.store(srbstatus::Pending);
        answer = provider->SendASPI32Command(srb);
    }
    if (status)
        *status = answer;
    return true;
}

bool AspiManager::Init(bool extendedSearch) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_supportInfo = 0;
    Clear();
    if (!m_provider)
        BindProvider(std::make_shared<SgIoProvider>(), true);
    if (m_provider)
        m_provider->SetExtendedDriveSearch(extendedSearch);
    if (!m_provider) {
        m_text = "WNASPI32.DLL not found";
        m_supportInfo = srbstatus::NoAspiManager;
        return false;
    }
    m_supportInfo = m_provider->GetASPI32SupportInfo();
    std::uint8_t state = static_cast<std::uint8_t>((m_supportInfo >> 8) & 0xFF);
    std::uint8_t count = static_cast<std::uint8_t>(m_supportInfo & 0xFF);
    switch (state) {
    case srbstatus::OldManager:
        m_text = "An ASPI manager whoich does not Support Windows is Installed\n";
        // Reported through the trace instead of a message box: the layer never shows a window.
        TracePrintf("Message: %s", m_text.c_str());
        [[fallthrough]];
    case srbstatus::Complete:
        if (state == srbstatus::Complete)
            m_text.clear();
        for (std::uint16_t number = 0; number < count; ++number)
            m_adapters.push_back(new CAspiHostAdapter(static_cast<std::uint16_t>(m_adapters.size()), number));
        return true;
    case srbstatus::IllegalMode:
        m_text = "ASPI for Windows does not support this mode!\n";
        return false;
    case srbstatus::NoAspiManager:
        m_text = "No ASPI managers were found!\n";
        return false;
    default:
        m_text = "Aspi for Windows not Installed\n";
        return false;
    }
}

}  // namespace scsi
