// The transport provider over Linux SCSI generic pass-through: devices from sysfs, commands by ioctl(SG_IO).
#pragma once

#include "scsi/transport/IAspiProvider.h"
#include "scsi/transport/SgSystem.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scsi {

// One device as the provider found it.
struct SgDevice {
    int host = 0;
    int channel = 0;
    int target = 0;
    int lun = 0;
    int type = 0;
    std::string genericNode;  // /dev/sgN, or empty
    std::string blockNode;    // /dev/srN, or empty
    std::uint32_t maxTransfer = 0;
    int fd = -1;
    int openError = 0;
    std::uint32_t timeoutMs = 0;
};

// One host adapter: a SCSI host with at least one device of LUN 0, its devices numbered as
// targets from 0 in (channel, target) order.
struct SgAdapter {
    int host = 0;
    std::string name;
    std::uint32_t maxTransfer = 0;
    std::vector<SgDevice> devices;
};

class SgIoProvider final : public IAspiProvider {
public:
    // Lists devices under sysfsRoot ("/sys") with nodes under devRoot ("/dev").
    explicit SgIoProvider(std::filesystem::path sysfsRoot = "/sys", std::filesystem::path devRoot = "/dev",
                          ISgSystem* system = nullptr);
    ~SgIoProvider() override;

    std::uint32_t GetASPI32SupportInfo() override;
    std::uint32_t SendASPI32Command(SrbHeader* srb) override;
    std::uint32_t SendComment(std::uint32_t) override { return 0; }
    // Kept for the entry point; every SCSI generic device is listed either way.
    void SetExtendedDriveSearch(bool extended) override { m_extendedSearch = extended; }
    void DeinitSCSI() override;

    // The adapters of the last listing (for tests and diagnostics).
    std::vector<SgAdapter> Adapters();

    // Time-out of a command whose target has none set.
    static constexpr std::uint32_t kDefaultTimeoutMs = 240000;

private:
    void Enumerate();
    void CloseDevices();
    SgDevice* FindDevice(std::uint8_t adapter, std::uint8_t target, std::uint8_t* status);
    // Runs one execute block and stores its outcome; the status is written last.
    void Run(SrbExecute* srb);
    void WorkerLoop();
    std::uint32_t AbortRequest(SrbExecute* srb);

    std::filesystem::path m_sysfsRoot;
    std::filesystem::path m_devRoot;
    ISgSystem* m_system;
    bool m_extendedSearch = false;

    std::mutex m_listLock;
    std::vector<SgAdapter> m_adapters;

    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<SrbExecute*> m_queue;
    SrbExecute* m_running = nullptr;
    bool m_stopping = false;
    std::thread m_worker;
};

}  // namespace scsi
