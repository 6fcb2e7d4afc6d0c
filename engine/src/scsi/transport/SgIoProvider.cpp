// SG_IO provider: lists SCSI generic and CD-ROM block devices from sysfs and runs request blocks on them.
#include "scsi/transport/SgIoProvider.h"

#include <scsi/sg.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sys/ioctl.h>
#include <tuple>
#include <unistd.h>

namespace scsi {

namespace sgioprovider_cpp {

class RealSystem final : public ISgSystem {
public:
    int Open(const std::string& path, int flags) override { return ::open(path.c_str(), flags); }
    int Close(int fd) override { return ::close(fd); }
    int Ioctl(int fd, unsigned long request, void* argument) override { return ::ioctl(fd, request, argument); }
};

// SCSI_IOCTL_GET_IDLUN of the SCSI block drivers (linux/scsi/scsi_ioctl.h is not always installed).
constexpr unsigned long kGetIdLun = 0x5382;
struct IdLun {
    int devId;
    int hostUniqueId;
};

// Host adapter states of the SG_IO header that tell why a command did not reach the target.
constexpr unsigned kDidNoConnect = 0x01;
constexpr unsigned kDidTimeOut = 0x03;
constexpr unsigned kDidBadTarget = 0x04;
constexpr unsigned kDriverSense = 0x08;
constexpr unsigned kDriverTimeout = 0x06;
constexpr unsigned char kCheckCondition = 0x01;  // masked status

std::string ReadSysText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string text;
    if (!in || !std::getline(in, text))
        return {};
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.pop_back();
    return text;
}

long ReadSysNumber(const std::filesystem::path& path, long fallback) {
    std::string text = ReadSysText(path);
    if (text.empty())
        return fallback;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? fallback : value;
}

// "H:C:T:L" of the SCSI device a class entry's device link points at.
bool ReadAddress(const std::filesystem::path& classEntry, SgDevice& device) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::canonical(classEntry / "device", error);
    if (error)
        return false;
    int host = 0, channel = 0, id = 0, lun = 0;
    char tail = 0;
    if (std::sscanf(target.filename().c_str(), "%d:%d:%d:%d%c", &host, &channel, &id, &lun, &tail) != 4)
        return false;
    device.host = host;
    device.channel = channel;
    device.target = id;
    device.lun = lun;
    return true;
}

std::vector<std::string> SortedNames(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

// The block device (srN) below a SCSI device, and its transfer limit from the queue limits.
void ReadBlockSide(const std::filesystem::path& deviceDir, SgDevice& device, const std::filesystem::path& devRoot) {
    std::vector<std::string> blocks = SortedNames(deviceDir / "block", "");
    if (blocks.empty())
        return;
    device.blockNode = (devRoot / blocks.front()).string();
    long kb = ReadSysNumber(deviceDir / "block" / blocks.front() / "queue" / "max_sectors_kb", 0);
    if (kb > 0)
        device.maxTransfer = static_cast<std::uint32_t>(std::min<long>(kb, 1L << 21) * 1024);
}

}  // namespace sgioprovider_cpp

ISgSystem& RealSgSystem() {
    static sgioprovider_cpp::RealSystem system;
    return system;
}

SgIoProvider::SgIoProvider(std::filesystem::path sysfsRoot, std::filesystem::path devRoot, ISgSystem* system)
    : m_sysfsRoot(std::move(sysfsRoot)), m_devRoot(std::move(devRoot)), m_system(system ? system : &RealSgSystem()) {}

SgIoProvider::~SgIoProvider() {
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        m_stopping = true;
        for (SrbExecute* srb : m_queue)
            srb->status.store(srbstatus::Aborted);
        m_queue.clear();
    }
    m_queueChanged.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    CloseDevices();
}

void SgIoProvider::CloseDevices() {
    std::lock_guard<std::mutex> lock(m_listLock);
    for (SgAdapter& adapter : m_adapters)
        for (SgDevice& device : adapter.devices)
            if (device.fd >= 0) {
                m_system->Close(device.fd);
                device.fd = -1;
            }
}

void SgIoProvider::DeinitSCSI() {
    CloseDevices();
    std::lock_guard<std::mutex> lock(m_listLock);
    m_adapters.clear();
}

std::vector<SgAdapter> SgIoProvider::Adapters() {
    std::lock_guard<std::mutex> lock(m_listLock);
    return m_adapters;
}

void SgIoProvider::Enumerate() {
    using namespace sgioprovider_cpp;
    // Commands already queued finish on the devices they were sent to before the list changes.
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        m_queueChanged.wait(lock, [this] { return m_queue.empty() && !m_running; });
    }
    CloseDevices();
    std::vector<SgDevice> found;
    std::filesystem::path generic = m_sysfsRoot / "class" / "scsi_generic";
    for (const std::string& name : SortedNames(generic, "sg")) {
        SgDevice device;
        if (!ReadAddress(generic / name, device))
            continue;
        device.genericNode = (m_devRoot / name).string();
        std::filesystem::path deviceDir = generic / name / "device";
        device.type = static_cast<int>(ReadSysNumber(deviceDir / "type", 0x1F));
        ReadBlockSide(deviceDir, device, m_devRoot);
        found.push_back(device);
    }
    // CD-ROM block devices whose SCSI device has no generic node (sg driver not loaded).
    std::filesystem::path block = m_sysfsRoot / "class" / "block";
    for (const std::string& name : SortedNames(block, "sr")) {
        SgDevice device;
        if (!ReadAddress(block / name, device))
            continue;
        bool known = std::any_of(found.begin(), found.end(), [&](const SgDevice& d) {
            return d.host == device.host && d.channel == device.channel && d.target == device.target &&
                   d.lun == device.lun;
        });
        if (known)
            continue;
        device.blockNode = (m_devRoot / name).string();
        device.type = static_cast<int>(ReadSysNumber(block / name / "device" / "type", 5));
        long kb = ReadSysNumber(block / name / "queue" / "max_sectors_kb", 0);
        if (kb > 0)
            device.maxTransfer = static_cast<std::uint32_t>(std::min<long>(kb, 1L << 21) * 1024);
        found.push_back(device);
    }
    // Open each device and let the SCSI id ioctls correct what sysfs said.
    for (SgDevice& device : found) {
        for (const std::string& node : {device.genericNode, device.blockNode}) {
            if (node.empty())
                continue;
            int fd = m_system->Open(node, O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                device.openError = errno;
                continue;
            }
            device.fd = fd;
            device.openError = 0;
            if (node == device.genericNode) {
                sg_scsi_id id{};
                if (m_system->Ioctl(fd, SG_GET_SCSI_ID, &id) == 0) {
                    device.host = id.host_no;
                    device.channel = id.channel;
                    device.target = id.scsi_id;
                    device.lun = id.lun;
                    device.type = id.scsi_type;
                }
            } else {
                IdLun id{};
                if (m_system->Ioctl(fd, kGetIdLun, &id) == 0) {
                    device.target = id.devId & 0xFF;
                    device.lun = (id.devId >> 8) & 0xFF;
                    device.channel = (id.devId >> 16) & 0xFF;
                    device.host = (id.devId >> 24) & 0xFF;
                }
            }
            break;
        }
    }
    std::map<int, SgAdapter> hosts;
    for (SgDevice& device : found) {
        if (device.lun != 0) {
            if (device.fd >= 0)
                m_system->Close(device.fd);
            continue;
        }
        SgAdapter& adapter = hosts[device.host];
        adapter.host = device.host;
        adapter.devices.push_back(device);
    }
    std::vector<SgAdapter> adapters;
    for (auto& [host, adapter] : hosts) {
        std::sort(adapter.devices.begin(), adapter.devices.end(), [](const SgDevice& a, const SgDevice& b) {
            return std::tie(a.channel, a.target) < std::tie(b.channel, b.target);
        });
        adapter.name = ReadSysText(m_sysfsRoot / "class" / "scsi_host" / ("host" + std::to_string(host)) /
                                   "proc_name");
        if (adapter.name.empty())
            adapter.name = "scsi" + std::to_string(host);
        adapter.maxTransfer = 0;
        for (const SgDevice& device : adapter.devices)
            if (device.maxTransfer && (!adapter.maxTransfer || device.maxTransfer < adapter.maxTransfer))
                adapter.maxTransfer = device.maxTransfer;
        if (!adapter.maxTransfer)
            adapter.maxTransfer = 65536;
        adapters.push_back(std::move(adapter));
    }
    std::lock_guard<std::mutex> lock(m_listLock);
    m_adapters = std::move(adapters);
}

std::uint32_t SgIoProvider::GetASPI32SupportInfo() {
    Enumerate();
    std::lock_guard<std::mutex> lock(m_listLock);
    std::size_t count = std::min<std::size_t>(m_adapters.size(), 255);
    return static_cast<std::uint32_t>(srbstatus::Complete) << 8 | static_cast<std::uint32_t>(count);
}

SgDevice* SgIoProvider::FindDevice(std::uint8_t adapter, std::uint8_t target, std::uint8_t* status) {
    if (adapter >= m_adapters.size()) {
        *status = srbstatus::InvalidHostAdapter;
        return nullptr;
    }
    std::vector<SgDevice>& devices = m_adapters[adapter].devices;
    if (target >= devices.size()) {
        *status = 0x82;  // no device at that target
        return nullptr;
    }
    *status = srbstatus::Complete;
    return &devices[target];
}

std::uint32_t SgIoProvider::SendASPI32Command(SrbHeader* srb) {
    std::uint8_t status = srbstatus::InvalidSrb;
    switch (srb->command) {
    case srbcmd::HostAdapterInquiry: {
        auto* inquiry = static_cast<SrbHostAdapterInquiry*>(srb);
        std::lock_guard<std::mutex> lock(m_listLock);
        if (inquiry->adapter >= m_adapters.size()) {
            status = srbstatus::InvalidHostAdapter;
            break;
        }
        const SgAdapter& adapter = m_adapters[inquiry->adapter];
        inquiry->adapterCount = static_cast<std::uint8_t>(m_adapters.size());
        std::strncpy(inquiry->managerId, "Linux SG_IO", sizeof inquiry->managerId);
        std::memset(inquiry->identifier, 0, sizeof inquiry->identifier);
        std::memcpy(inquiry->identifier, adapter.name.data(), std::min<std::size_t>(adapter.name.size(), 16));
        inquiry->adapterUnique[3] = static_cast<std::uint8_t>(std::min<std::size_t>(adapter.devices.size(), 255));
        for (int i = 0; i < 4; ++i)
            inquiry->adapterUnique[4 + i] = static_cast<std::uint8_t>(adapter.maxTransfer >> (8 * i));
        status = srbstatus::Complete;
        break;
    }
    case srbcmd::GetDeviceType: {
        auto* query = static_cast<SrbGetDeviceType*>(srb);
        std::lock_guard<std::mutex> lock(m_listLock);
        SgDevice* device = query->lun == 0 ? FindDevice(query->adapter, query->target, &status) : nullptr;
        if (query->lun != 0)
            status = 0x82;
        if (device)
            query->deviceType = static_cast<std::uint8_t>(device->type & 0x1F);
        break;
    }
    case srbcmd::GetSetTimeouts: {
        auto* timeouts = static_cast<SrbTimeouts*>(srb);
        std::lock_guard<std::mutex> lock(m_listLock);
        if (timeouts->adapter >= m_adapters.size()) {
            status = srbstatus::InvalidHostAdapter;
            break;
        }
        for (std::size_t target = 0; target < m_adapters[timeouts->adapter].devices.size(); ++target)
            if (timeouts->target == 0xFF || timeouts->target == target)
                m_adapters[timeouts->adapter].devices[target].timeoutMs = timeouts->timeout * 500;
        status = srbstatus::Complete;
        break;
    }
    case srbcmd::ResetDevice: {
        auto* reset = static_cast<SrbResetDevice*>(srb);
        std::lock_guard<std::mutex> lock(m_listLock);
        SgDevice* device = FindDevice(reset->adapter, reset->target, &status);
        if (device && device->fd >= 0) {
            int value = SG_SCSI_RESET_DEVICE;
            if (m_system->Ioctl(device->fd, SG_SCSI_RESET, &value) != 0) {
                srb->osError = static_cast<std::uint32_t>(errno);
                status = srbstatus::Error;
            }
        } else if (device) {
            srb->osError = static_cast<std::uint32_t>(device->openError);
            status = srbstatus::Error;
        }
        break;
    }
    case srbcmd::Abort:
        status = static_cast<std::uint8_t>(AbortRequest(static_cast<SrbAbort*>(srb)->toAbort));
        break;
    case srbcmd::ExecuteScsi: {
        auto* execute = static_cast<SrbExecute*>(srb);
        if (execute->flags & srbflag::EventNotify) {
            Run(execute);
            return execute->status.load();
        }
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            execute->status.store(srbstatus::Pending);
            m_queue.push_back(execute);
            if (!m_worker.joinable())
                m_worker = std::thread([this] { WorkerLoop(); });
        }
        m_queueChanged.notify_all();
        return srbstatus::Pending;
    }
    default:
        break;
    }
    srb->status.store(status);
    return status;
}

std::uint32_t SgIoProvider::AbortRequest(SrbExecute* srb) {
    std::unique_lock<std::mutex> lock(m_queueLock);
    auto queued = std::find(m_queue.begin(), m_queue.end(), srb);
    if (queued != m_queue.end()) {
        m_queue.erase(queued);
        srb->status.store(srbstatus::Aborted);
        m_queueChanged.notify_all();
        return srbstatus::Complete;
    }
    // A running command cannot be taken back; SG_IO ends it at its time-out at the latest.
    m_queueChanged.wait(lock, [&] { return m_running != srb; });
    return srbstatus::Complete;
}

void SgIoProvider::WorkerLoop() {
    std::unique_lock<std::mutex> lock(m_queueLock);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;
        SrbExecute* srb = m_queue.front();
        m_queue.pop_front();
        m_running = srb;
        lock.unlock();
        Run(srb);
        lock.lock();
        m_running = nullptr;
        m_queueChanged.notify_all();
    }
}

void SgIoProvider::Run(SrbExecute* srb) {
    using namespace sgioprovider_cpp;
    srb->osError = 0;
    srb->hostStatus = 0;
    srb->targetStatus = 0;
    std::memset(srb->sense, 0, sizeof srb->sense);
    int fd = -1;
    std::uint32_t timeoutMs = kDefaultTimeoutMs;
    std::uint8_t status = srbstatus::Complete;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        SgDevice* device = srb->lun == 0 ? FindDevice(srb->adapter, srb->target, &status) : nullptr;
        if (srb->lun != 0)
            status = 0x82;
        if (device) {
            if (srb->bufferLength > m_adapters[srb->adapter].maxTransfer) {
                status = srbstatus::BufferTooBig;
            } else if (device->fd < 0) {
                srb->osError = static_cast<std::uint32_t>(device->openError ? device->openError : ENODEV);
                status = srbstatus::Error;
            } else {
                fd = device->fd;
                if (device->timeoutMs)
                    timeoutMs = device->timeoutMs;
            }
        } else if (status == 0x82) {
            srb->osError = ENODEV;
            status = srbstatus::Error;
        }
    }
    if (fd >= 0) {
        sg_io_hdr_t header{};
        header.interface_id = 'S';
        header.cmd_len = srb->cdbLength;
        header.cmdp = srb->cdb;
        header.mx_sb_len = kSenseLength;
        header.sbp = srb->sense;
        header.timeout = timeoutMs;
        if ((srb->flags & srbflag::DataIn) && srb->bufferLength) {
            header.dxfer_direction = SG_DXFER_FROM_DEV;
            header.dxfer_len = srb->bufferLength;
            header.dxferp = srb->buffer;
        } else if ((srb->flags & srbflag::DataOut) && srb->bufferLength) {
            header.dxfer_direction = SG_DXFER_TO_DEV;
            header.dxfer_len = srb->bufferLength;
            header.dxferp = srb->buffer;
        } else {
            header.dxfer_direction = SG_DXFER_NONE;
        }
        if (m_system->Ioctl(fd, SG_IO, &header) < 0) {
            srb->osError = static_cast<std::uint32_t>(errno);
            status = srbstatus::Error;
        } else {
            srb->hostStatus = static_cast<std::uint8_t>(header.host_status);
            srb->targetStatus = header.status;
            unsigned driver = header.driver_status & 0x0F;
            bool good = header.status == 0 && header.host_status == 0 && (driver == 0 || driver == kDriverSense) &&
                        header.masked_status != kCheckCondition && header.sb_len_wr == 0;
            if (!good) {
                status = srbstatus::Error;
                if (header.host_status == kDidTimeOut || driver == kDriverTimeout)
                    srb->osError = ETIMEDOUT;
                else if (header.host_status == kDidNoConnect || header.host_status == kDidBadTarget)
                    srb->osError = ENODEV;
                else if (header.host_status != 0 || (driver != 0 && driver != kDriverSense))
                    srb->osError = EIO;
                else if (header.sb_len_wr == 0 && header.masked_status != kCheckCondition)
                    srb->osError = EIO;  // a status the layer has no sense for (busy, conflict)
            }
        }
    }
    srb->status.store(status);
}

}  // namespace scsi
