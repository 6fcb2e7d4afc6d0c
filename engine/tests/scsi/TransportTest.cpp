// The SCSI transport: adapter listing, channels, synchronous and asynchronous execution, texts.
#include "ScriptedTarget.h"
#include "ScsiTestSupport.h"
#include "TestHost.h"
#include "scsi/transport/AspiCmd.h"
#include "scsi/transport/CAspiChannel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace scsitest;
using scsisim::ScriptedReply;
using scsisim::ScriptedTarget;

namespace {

std::shared_ptr<ScriptedTarget> Scripted() { return std::make_shared<ScriptedTarget>(); }

TEST(ScsiTransport, ManagerWithoutAdaptersInitialisesButReportsNoHostAdapter) {
    SimulatedBus bus;
    EXPECT_TRUE(scsi::AspiManager::Instance().Init(false));
    EXPECT_FALSE(bus.Init());
    EXPECT_EQ(bus.manager.GetText(), "No Host Adapter found");
}

TEST(ScsiTransport, SupportStatusesGiveTheirTexts) {
    struct Case {
        std::uint8_t status;
        bool result;
        const char* text;
    } cases[] = {
        {0xE1, true, "An ASPI manager whoich does not Support Windows is Installed\n"},
        {0xE2, false, "ASPI for Windows does not support this mode!\n"},
        {0xE3, false, "No ASPI managers were found!\n"},
        {0x07, false, "Aspi for Windows not Installed\n"},
    };
    for (const Case& c : cases) {
        SimulatedBus bus;
        bus.Attach(0, Scripted());
        bus.provider->supportStatus = c.status;
        EXPECT_EQ(scsi::AspiManager::Instance().Init(true), c.result) << int(c.status);
        EXPECT_EQ(scsi::AspiManager::Instance().GetText(), c.text);
        EXPECT_TRUE(bus.provider->extendedSearch);
        // An old manager still gets its adapters.
        EXPECT_EQ(scsi::AspiManager::Instance().GetAdapterCount(), c.result ? 1 : 0);
    }
}

TEST(ScsiTransport, AdapterLimitsAndTargetCounts) {
    SimulatedBus bus;
    bus.Attach(0, Scripted(), 0);
    bus.Attach(5, Scripted(), 1);
    bus.Attach(1, Scripted(), 2);
    bus.Attach(1, Scripted(), 3);
    bus.provider->adapters[0].maxTransfer = 0;
    bus.provider->adapters[0].maxTargets = 0;
    bus.provider->adapters[0].identifier = "atapi";
    bus.provider->adapters[1].maxTargets = 0;
    bus.provider->adapters[1].identifier = "aic7xxx";
    bus.provider->adapters[2].maxTargets = 0;
    bus.provider->adapters[2].identifier = "usb-storage";
    bus.provider->adapters[3].failsInquiry = true;
    ASSERT_TRUE(bus.Init());
    auto& manager = scsi::AspiManager::Instance();
    std::uint16_t targets = 0;
    std::uint32_t transfer = 0;
    char name[17];
    ASSERT_TRUE(manager.GetAdapterInfo(0, &targets, &transfer, name));
    EXPECT_EQ(transfer, 32000u);
    EXPECT_EQ(targets, 2);  // "atapi": not probed
    EXPECT_STREQ(name, "atapi");
    int executedBefore = bus.provider->executeCount;
    EXPECT_EQ(executedBefore, 0);
    ASSERT_TRUE(manager.GetAdapterInfo(1, &targets, &transfer, name));
    EXPECT_EQ(targets, 8);  // a drive answers at target 5
    ASSERT_TRUE(manager.GetAdapterInfo(2, &targets, &transfer, nullptr));
    EXPECT_EQ(targets, 2);  // nothing above target 1
    EXPECT_FALSE(manager.GetAdapterInfo(3, &targets, &transfer, name));
    EXPECT_FALSE(manager.GetAdapterInfo(4, &targets, &transfer, name));
}

TEST(ScsiTransport, EpstAdapterSetsTheProcessFlag) {
    SimulatedBus bus;
    bus.Attach(0, Scripted());
    bus.provider->adapters[0].identifier = "epst-parallel";
    EXPECT_FALSE(scsi::GetEpstFlag());
    ASSERT_TRUE(bus.Init());
    EXPECT_TRUE(scsi::GetEpstFlag());
}

TEST(ScsiTransport, HandleOnMissingAdapterHasNoChannel) {
    SimulatedBus bus;
    bus.Attach(0, Scripted());
    ASSERT_TRUE(bus.Init());
    scsi::AspiCmd command(3, 0, 0);
    EXPECT_EQ(command.Channel(), nullptr);
    EXPECT_EQ(command.GetDeviceType(), -1);
    EXPECT_EQ(command.GetErrorText(), "No device attached.");
    EXPECT_EQ(command.Poll(), -1);
    std::uint8_t cdb[6] = {};
    EXPECT_FALSE(command.Execute(0, 0, 0, nullptr, cdb, 10));
    EXPECT_EQ(scsi::AspiManager::Instance().GetText(), "Host not found.");
}

TEST(ScsiTransport, DeviceTypeAndMissingDevice) {
    SimulatedBus bus;
    auto target = Scripted();
    target->deviceType = 5;
    bus.Attach(2, target);
    ASSERT_TRUE(bus.Init());
    scsi::AspiCmd present(0, 2, 0);
    EXPECT_EQ(present.GetDeviceType(), 5);
    EXPECT_EQ(present.GetErrorText(), "");
    scsi::AspiCmd absent(0, 4, 0);
    EXPECT_EQ(absent.GetDeviceType(), -2);
    EXPECT_EQ(absent.GetErrorText(), "No Device at 4");
}

TEST(ScsiTransport, ExecuteSendsTimeoutDirectionAndBlock) {
    SimulatedBus bus;
    auto target = Scripted();
    target->QueueData({1, 2, 3, 4});
    bus.Attach(1, target);
    ASSERT_TRUE(bus.Init());
    scsi::AspiCmd command(0, 1, 0);
    std::uint8_t buffer[8] = {};
    std::uint8_t cdb[10] = {0x43, 0, 0, 0, 0, 0, 0, 0, 8, 0};
    ASSERT_TRUE(command.Execute(1, 0x08, 8, buffer, cdb, 30));
    ASSERT_EQ(target->commands.size(), 1u);
    EXPECT_EQ(target->commands[0].cdb, std::vector<std::uint8_t>(cdb, cdb + 10));
    EXPECT_EQ(target->commands[0].direction, scsisim::DataDirection::In);
    EXPECT_EQ(target->commands[0].length, 8u);
    EXPECT_EQ(buffer[3], 4);
    // Pass-through providers get the time-out in half-seconds first.
    EXPECT_EQ((bus.provider->timeouts[{0, 1}]), 60u);
}

TEST(ScsiTransport, WrongGroupFailsBeforeSending) {
    SimulatedBus bus;
    bus.Attach(0, Scripted());
    ASSERT_TRUE(bus.Init());
    scsi::AspiCmd command(0, 0, 0);
    std::uint8_t cdb[16] = {};
    EXPECT_FALSE(command.Execute(3, 0, 0, nullptr, cdb, 10));
    EXPECT_EQ(command.GetErrorText(), "SCSI I/O: Wrong GroupCode (3)\n");
    EXPECT_EQ(bus.provider->executeCount, 0);
}

TEST(ScsiTransport, CheckConditionCopiesSenseAndOsError) {
    SimulatedBus bus;
    auto target = Scripted();
    ScriptedReply reply = ScriptedReply::Sense(0x05, 0x24, 0x00);
    reply.osError = 0;
    target->Queue(reply);
    ScriptedReply withOs = ScriptedReply::Sense(0x04, 0x44, 0x00);
    withOs.osError = 5;
    target->Queue(withOs);
    bus.Attach(0, target);
    ASSERT_TRUE(bus.Init());
    scsi::AspiCmd command(0, 0, 0);
    std::uint8_t cdb[6] = {0x00};
    EXPECT_FALSE(command.Execute(0, 0, 0, nullptr, cdb, 10));
    std::uint8_t sense[32];
    command.GetSense(sense);
    EXPECT_EQ(sense[2], 0x05);
    EXPECT_EQ(sense[12], 0x24);
    EXPECT_EQ(command.GetErrorText(), "SCSI I/O: Error\n");
    EXPECT_FALSE(command.Execute(0, 0, 0, nullptr, cdb, 10));
    std::uint32_t os = 0;
    command.GetOsError(&os);
    EXPECT_EQ(os, 5u);
    EXPECT_EQ(command.GetErrorText(), "OS Error:(5)\n");
}

TEST(ScsiTransport, FinalStatusesGiveTheirTexts) {
    struct Case {
        std::uint8_t status;
        const char* text;
    } cases[] = {
        {0x02, "SCSI I/O: Aborted Command\n"},  {0x81, "SCSI I/O: Invalid HostAdapter (0)\n"},
        {0xE0, "SCSI I/O: Invalid SRB\n"},      {0xE5, "SCSI I/O: Aspi is busy\n"},
        {0xE6, "SCSI I/O: Buffer to big (16)\n"},
    };
    scsisim::FakeClock clock;
    for (const Case& c : cases) {
        SimulatedBus bus;
        bus.Attach(0, Scripted());
        ASSERT_TRUE(bus.Init());
        bus.provider->forcedStatus = c.status;
        scsi::AspiCmd command(0, 0, 0);
        std::uint8_t buffer[16];
        std::uint8_t cdb[6] = {0x12};
        EXPECT_FALSE(command.Execute(0, 0x08, 16, buffer, cdb, 10));
        EXPECT_EQ(command.GetErrorText(), c.text);
    }
}

TEST(ScsiTransport, PendingSynchronousCommandCompletesThroughItsEvent) {
    SimulatedBus bus;
    auto target = Scripted();
    target->QueueData({0x42});
    bus.Attach(0, target);
    ASSERT_TRUE(bus.Init());
    bus.provider->deferExecutes = true;
    std::thread completer([&] {
        while (bus.provider->RunDeferred() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    scsi::AspiCmd command(0, 0, 0);
    std::uint8_t buffer[4] = {};
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, 4, 0};
    EXPECT_TRUE(command.Execute(0, 0x08, 4, buffer, cdb, 10));
    completer.join();
    EXPECT_EQ(buffer[0], 0x42);
}

TEST(ScsiTransport, CommandThatNeverCompletesTimesOutAndIsAborted) {
    SimulatedBus bus;
    scsisim::FakeClock clock;
    clock.autoAdvanceMs = 60000;
    bus.Attach(0, Scripted());
    ASSERT_TRUE(bus.Init());
    bus.provider->deferExecutes = true;
    scsi::AspiCmd command(0, 0, 0);
    std::uint8_t cdb[6] = {0x00};
    EXPECT_FALSE(command.Execute(0, 0, 0, nullptr, cdb, 10));
    EXPECT_EQ(command.GetErrorText(), "SCSI I/O: Timeout\n");
    EXPECT_EQ(bus.provider->abortCount, 1);
    EXPECT_EQ(bus.provider->RunDeferred(), 0);
}

TEST(ScsiTransport, BusyProviderIsAskedAgainWithinABound) {
    SimulatedBus bus;
    scsisim::FakeClock clock;
    bus.Attach(0, Scripted());
    ASSERT_TRUE(bus.Init());
    scsi::AspiCmd command(0, 0, 0);
    std::uint8_t cdb[6] = {0x00};
    bus.provider->busyAnswers = 3;
    EXPECT_TRUE(command.Execute(0, 0, 0, nullptr, cdb, 10));
    bus.provider->busyAnswers = -1;
    EXPECT_FALSE(command.Execute(0, 0, 0, nullptr, cdb, 10));
    EXPECT_EQ(command.GetErrorText(), "SCSI I/O: Aspi is busy\n");
    EXPECT_LT(clock.slept, 60000);
}

TEST(ScsiTransport, AsynchronousStartPollAndOneRequestAtATime) {
    SimulatedBus bus;
    auto target = Scripted();
    target->QueueData({7});
    bus.Attach(0, target);
    ASSERT_TRUE(bus.Init());
    bus.provider->deferExecutes = true;
    scsi::AspiCmd command(0, 0, 0);
    EXPECT_EQ(command.Poll(), 0);  // nothing started
    std::uint8_t buffer[4] = {};
    std::uint8_t cdb[10] = {0x28};
    ASSERT_TRUE(command.Start(1, 0x08, 4, buffer, cdb, 10));
    EXPECT_EQ(command.Poll(), 1);
    // A second start while the first is pending is refused; the first is still there to poll.
    EXPECT_FALSE(command.Start(1, 0x08, 4, buffer, cdb, 10));
    EXPECT_EQ(command.GetErrorText(), "Command pending...");
    EXPECT_EQ(bus.provider->RunDeferred(), 1);
    EXPECT_EQ(command.Poll(), 0);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(command.Poll(), 0);
    // A failed asynchronous command reports -1 with its text.
    target->QueueSense(0x03, 0x11, 0x00);
    ASSERT_TRUE(command.Start(1, 0x08, 4, buffer, cdb, 10));
    bus.provider->RunDeferred();
    EXPECT_EQ(command.Poll(), -1);
    EXPECT_EQ(command.GetErrorText(), "SCSI I/O: Error\n");
}

TEST(ScsiTransport, ChannelDroppedWithPendingRequestAbortsIt) {
    SimulatedBus bus;
    bus.Attach(0, Scripted());
    ASSERT_TRUE(bus.Init());
    bus.provider->deferExecutes = true;
    {
        scsi::AspiCmd command(0, 0, 0);
        std::uint8_t cdb[6] = {0x00};
        ASSERT_TRUE(command.Start(0, 0, 0, nullptr, cdb, 10));
    }
    EXPECT_EQ(bus.provider->abortCount, 1);
    EXPECT_EQ(bus.provider->RunDeferred(), 0);
}

}  // namespace
