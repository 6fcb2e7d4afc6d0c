// Shared set-up of the drive-layer tests: a simulated bus bound to the transport, the message files.
#pragma once

#include "SimulatedAspiProvider.h"
#include "scsi/devices/ProfileFile.h"
#include "scsi/transport/AspiManager.h"
#include "scsi/transport/ScsiManager.h"

#include <memory>

namespace scsitest {

// The drive layer's shipped data (the message file and the quirk profiles) from the source tree.
inline void UseShippedProfiles() { scsi::SetProfileDirectories(KILN_SHARE_DIR, {}); }

// Binds its provider to the process-wide transport: one bus is live at a time, so a test that needs
// two drives opens them one after the other.
class SimulatedBus {
public:
    SimulatedBus() : provider(std::make_shared<scsisim::SimulatedAspiProvider>()) {
        scsi::AspiManager::Instance().BindProvider(provider, true);
        UseShippedProfiles();
        // Device opens would otherwise log their inquiry text into the current folder.
        manager.SetLogFlag(0);
    }
    ~SimulatedBus() {
        scsi::AspiManager::Instance().Clear();
        scsi::AspiManager::Instance().BindProvider(nullptr, false);
        scsi::SetEpstFlag(false);
        scsi::SetProfileDirectories({}, {});
    }
    // Adds a target on adapter 0 (created when missing).
    void Attach(int target, std::shared_ptr<scsisim::SimulatedTarget> device, int adapter = 0) {
        while (static_cast<int>(provider->adapters.size()) <= adapter)
            provider->adapters.emplace_back();
        provider->adapters[static_cast<std::size_t>(adapter)].targets[target] = std::move(device);
    }
    bool Init() { return manager.Init(false); }

    std::shared_ptr<scsisim::SimulatedAspiProvider> provider;
    scsi::ScsiManager manager;
};

}  // namespace scsitest

#include "ScriptedTarget.h"

#include <string>
#include <vector>

namespace scsitest {

// 44 bytes of standard INQUIRY data of a CD/DVD drive.
inline std::vector<std::uint8_t> InquiryReply(const std::string& vendor, const std::string& product,
                                              const std::string& revision = "1.00") {
    std::vector<std::uint8_t> reply(44, 0);
    reply[0] = 0x05;
    reply[1] = 0x80;
    reply[4] = 39;
    auto put = [&](std::size_t at, const std::string& text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            reply[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
    };
    put(8, vendor, 8);
    put(16, product, 16);
    put(32, revision, 4);
    return reply;
}

// A device of class T opened on a scripted target at adapter 0, target 0.
template <class T>
struct ScriptedDevice {
    explicit ScriptedDevice(const std::string& vendor = "KILNSIM", const std::string& product = "SCRIPTED")
        : target(std::make_shared<scsisim::ScriptedTarget>()), device(&bus.manager) {
        bus.Attach(0, target);
        bus.Init();
        target->QueueData(InquiryReply(vendor, product));
        opened = device.Open(0, 0);
        target->commands.clear();
    }
    // The last command the target received.
    const scsisim::RecordedCommand& Last() const { return target->commands.back(); }

    SimulatedBus bus;
    std::shared_ptr<scsisim::ScriptedTarget> target;
    T device;
    bool opened = false;
};

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

}  // namespace scsitest
