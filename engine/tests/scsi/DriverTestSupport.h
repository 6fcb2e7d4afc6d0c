// A driver context on a scripted target or the simulated drive, with a recording host.
#pragma once

#include "ScsiTestSupport.h"
#include "SimulatedMmcDrive.h"
#include "TestHost.h"
#include "scsi/devices/ScsiCDRom.h"
#include "scsi/devices/ScsiDevice.h"
#include "scsi/drivers/DriverContext.h"

#include <memory>

namespace scsitest {

template <class Target>
struct DriverOn {
    explicit DriverOn(std::shared_ptr<Target> attached, const scsi::DriverRecord* record = &scsi::kMmcWriterRecord)
        : target(std::move(attached)) {
        bus.Attach(0, target);
        bus.Init();
        context.ownedDevice = std::make_unique<scsi::ScsiDevice>(&bus.manager);
        context.device = context.ownedDevice.get();
        opened = context.device->Open(0, 0);
        context.ownedReader = std::make_unique<scsi::ScsiCDRom>(&bus.manager);
        context.reader = context.ownedReader.get();
        context.reader->Open(0, 0);
        context.reader->SetDataBuffer(context.device->TransferBuffer());
        context.reader->SetSenseBuffer(context.device->GetSenseData());
        context.host = vexa::CPtr<scsi::DriverHost>::retain(hosts.host.get());
        context.engine = vexa::CPtr<scsi::EngineGlobal>::retain(hosts.engine.get());
        scsi::BindRecord(&context, record);
    }
    scsi::DriverContext* operator->() { return &context; }
    scsi::DriverContext* get() { return &context; }
    scsisim::RecordingHost& host() { return *hosts.host; }

    scsisim::HostFixture hosts;
    SimulatedBus bus;
    std::shared_ptr<Target> target;
    scsi::DriverContext context;
    bool opened = false;
};

// A driver on the scripted target (the INQUIRY of both opens already answered and forgotten).
struct ScriptedDriver : DriverOn<scsisim::ScriptedTarget> {
    ScriptedDriver() : DriverOn(Prepared()) { target->commands.clear(); }
    static std::shared_ptr<scsisim::ScriptedTarget> Prepared() {
        auto target = std::make_shared<scsisim::ScriptedTarget>();
        target->QueueData(InquiryReply("KILNSIM", "SCRIPTED"));
        target->QueueData(InquiryReply("KILNSIM", "SCRIPTED"));
        return target;
    }
    const scsisim::RecordedCommand& Last() const { return target->commands.back(); }
};

struct SimulatedDriver : DriverOn<scsisim::SimulatedMmcDrive> {
    explicit SimulatedDriver(std::uint16_t profile = scsisim::profile::CdR,
                             const scsi::DriverRecord* record = &scsi::kMmcWriterRecord)
        : DriverOn(Inserted(profile), record) {}
    static std::shared_ptr<scsisim::SimulatedMmcDrive> Inserted(std::uint16_t profile) {
        auto sim = std::make_shared<scsisim::SimulatedMmcDrive>();
        if (profile)
            sim->InsertMedium(profile);
        return sim;
    }
};

}  // namespace scsitest
