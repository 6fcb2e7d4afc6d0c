// The operating system and the machine: uname and os-release texts, the /proc and /sys readers fed good and
// damaged fixtures, and the live answers checked against independent tools.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ManagerTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/IDisplayInformation.h"
#include "zimra/IGraphicsAdapter.h"
#include "zimra/INetworkAdapterInformation.h"
#include "zimra/posix/CProcFiles.h"
#include "zimra/CHostSystemInfo.h"
#include "zimra/COSVersionInfo.h"
#include "zimra/Create.h"
#include "zimra/posix/CProcessorInformation.h"
#include "zimra/posix/CSystem.h"

using namespace zimra;
using managertest::utf8;
using posix::CProcFiles;
using posix::CSystem;
namespace fs = std::filesystem;

TEST(COSVersionInfo, KeepsItsNameAndWritesItsComponentsDotted) {
    P<COSVersionInfo> info = create<COSVersionInfo>(String("Some OS"), 6, 1, 0, 7601);
    EXPECT_EQ(utf8(info->toString()), "6.1.0.7601");
    EXPECT_EQ(utf8(info->getName()), "Some OS");
    EXPECT_EQ(info->getMajor(), 6);
    EXPECT_EQ(info->getRevision(), 7601);
}

TEST(CSystem, NamesTheSystemFromOsReleaseAndTheKernel) {
    struct Case {
        const char* release;
        const char* machine;
        const char* osRelease;
        const char* version;
        const char* name;
    };
    const Case cases[] = {
        {"6.1.0-18-amd64", "x86_64",
         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", "6.1.0.0",
         "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-18-amd64), 64-bit"},
        {"5.15.133.1-microsoft-standard-WSL2", "aarch64", "# comment\n  PRETTY_NAME='Ubuntu 22.04.3 LTS'\r\n",
         "5.15.0.133", "Ubuntu 22.04.3 LTS (kernel 5.15.133.1-microsoft-standard-WSL2), 64-bit on ARM64"},
        {"4.19", "i686", "NAME=Alpine\nVERSION=\"3.19 \\\"edge\\\"\"\n", "4.19.0.0",
         "Alpine 3.19 \"edge\" (kernel 4.19), 32-bit"},
        {"6.8.0", "riscv64", "NOT_PRETTY_NAME=x\nPRETTY_NAME=\"unterminated", "6.8.0.0",
         "unterminated (kernel 6.8.0), 64-bit"},
        {"", "", "", "0.0.0.0", "Linux"},
        {"99999999999999999999.x", "mips", "PRETTY_NAME=\"Gr\xC3\xBC\xC3\x9F" "e\xFF OS\"", "999999999.0.0.0",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        P<COSVersionInfo> info = CSystem::makeOSVersionInfo({c.release, c.machine, c.osRelease});
        EXPECT_EQ(utf8(info->toString()), c.version);
        if (c.name)
            EXPECT_EQ(utf8(info->getName()), c.name);
        else
            EXPECT_EQ(utf8(info->getName()).rfind("Gr\xC3\xBC\xC3\x9F" "e", 0), 0u);
    }
}

TEST(CSystem, ReportsTheHostMachineByItsImageMachineCode) {
    EXPECT_EQ(CSystem::machineCodeOf("x86_64"), 0x8664);
    EXPECT_EQ(CSystem::machineCodeOf("aarch64"), 0xAA64);
    EXPECT_EQ(CSystem::machineCodeOf("mips"), 0);

    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    P<CSystem> system = create<CSystem>();
    P<CHostSystemInfo> host = system->getHostSystemInfo();
    EXPECT_EQ(host->getNativeMachine(), CSystem::machineCodeOf(names.machine));
    EXPECT_NE(system->getHostSystemInfo().get(), host.get());  // a new object each time
}

TEST(CSystem, DescribesTheRunningSystem) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    P<COSVersionInfo> info = create<CSystem>()->getOSVersionInfo();
    const std::string name = utf8(info->getName());
    EXPECT_NE(name.find(std::string("(kernel ") + names.release + ")"), std::string::npos) << name;
    EXPECT_EQ(info->getMajor(), std::stoi(names.release));
}

TEST(CProcFiles, ReadsMemInfoFiguresInBytesAndSkipsOddLines) {
    const std::string meminfo =
        "MemTotal:       16314460 kB\n"
        "MemFree:          123 kB\n"
        "MemAvailable: garbage\n"
        "Buffers:            1 kB\n"
        "Cached:             2 kB\n"
        "HugePages_Total:       4\n"
        "Huge: 99999999999999999999999 kB\n";
    EXPECT_EQ(CProcFiles::memInfoBytes(meminfo, "MemTotal"), 16314460LL * 1024);
    EXPECT_EQ(CProcFiles::memInfoBytes(meminfo, "HugePages_Total"), 4);
    EXPECT_EQ(CProcFiles::memInfoBytes(meminfo, "MemAvailable"), -1);
    EXPECT_EQ(CProcFiles::memInfoBytes(meminfo, "Huge"), -1);  // too large, not wrapped
    EXPECT_EQ(CProcFiles::memInfoBytes(meminfo, "Missing"), -1);

    SMemoryStatus status;
    CProcFiles::memoryStatus(meminfo, "Name:\tx\nVmSize:\t    1000 kB\n", 1 << 30, status);
    EXPECT_EQ(status.totalPhysical, 16314460ULL * 1024);
    EXPECT_EQ(status.availablePhysical, (123ULL + 1 + 2) * 1024);  // no usable MemAvailable
    EXPECT_EQ(status.totalVirtual, 1ULL << 30);
    EXPECT_EQ(status.availableVirtual, (1ULL << 30) - 1000 * 1024);

    CProcFiles::memoryStatus("", "", 4096, status);
    EXPECT_EQ(status.totalPhysical, 0u);
    EXPECT_EQ(status.availableVirtual, 0u);
}

TEST(CProcFiles, TakesTheProcessorFromTheFirstCpuInfoBlock) {
    const std::string x86 =
        "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7 CPU @ 1.80GHz\n"
        "cpu MHz\t\t: 1992.003\n\nprocessor\t: 1\nvendor_id\t: Other\nmodel name\t: Second\n";
    CProcFiles::CpuInfo info = CProcFiles::cpuInfo(x86);
    EXPECT_EQ(info.name, "Intel(R) Core(TM) i7 CPU @ 1.80GHz");
    EXPECT_EQ(info.vendor, "GenuineIntel");
    EXPECT_EQ(info.clockMHz, 1992);

    // ARM kernels name the machine after the per-processor blocks and give no clock.
    info = CProcFiles::cpuInfo("processor\t: 0\nCPU implementer\t: 0x41\n\nHardware\t: BCM2835\n");
    EXPECT_EQ(info.name, "BCM2835");
    EXPECT_EQ(info.vendor, "0x41");
    EXPECT_EQ(info.clockMHz, 0);

    info = CProcFiles::cpuInfo(std::string("\0\xff:::\n\n", 8));
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.clockMHz, 0);
}

TEST(CProcFiles, ParsesProcessStatLinesWithAwkwardNames) {
    struct Case {
        std::string line;
        bool ok;
        uint32_t pid, parent;
        std::string name;
    };
    const Case cases[] = {
        {"1 (systemd) S 0 1 1 0 -1", true, 1, 0, "systemd"},
        {"4242 (a) b) c) R 17 4242", true, 4242, 17, "a) b) c"},
        {"77 (with space) Z 1", true, 77, 1, "with space"},
        {"77 () S 5", true, 77, 5, ""},
        {"x (name) S 1", false, 0, 0, ""},
        {"12 (name) S", false, 0, 0, ""},
        {"12 (name S 1", false, 0, 0, ""},
        {"99999999999 (big) S 1", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        CProcFiles::ProcessStat stat;
        EXPECT_EQ(CProcFiles::processStat(c.line, stat), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(stat.pid, c.pid) << c.line;
            EXPECT_EQ(stat.parentPid, c.parent) << c.line;
            EXPECT_EQ(stat.name, c.name) << c.line;
        }
    }
}

TEST(CProcFiles, ReadsSysfsBitmapsWordByWord) {
    // 64-bit words, most significant first: bit 53 (ABS_MT_POSITION_X) sits in the first word of one.
    EXPECT_TRUE(CProcFiles::bitmapHasBit("260800000000003", 0));
    EXPECT_TRUE(CProcFiles::bitmapHasBit("260800000000003", 1));
    EXPECT_FALSE(CProcFiles::bitmapHasBit("260800000000003", 2));
    EXPECT_TRUE(CProcFiles::bitmapHasBit("260800000000003", 53));
    EXPECT_TRUE(CProcFiles::bitmapHasBit("1 0\n", 64));
    EXPECT_FALSE(CProcFiles::bitmapHasBit("1 0", 0));
    EXPECT_FALSE(CProcFiles::bitmapHasBit("", 0));
    EXPECT_FALSE(CProcFiles::bitmapHasBit("zz", 0));
    EXPECT_FALSE(CProcFiles::bitmapHasBit("1", -1));
    EXPECT_FALSE(CProcFiles::bitmapHasBit("1", 4000));
}

namespace {

void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    kiln::test::writeText(file, text);
}

}  // namespace

TEST(CSystem, DescribesDisplaysAndGraphicsAdaptersOfADrmTree) {
    const fs::path drm = kiln::test::makeTempDir("drm");
    put(drm / "card0/device/vendor", "0x8086\n");
    put(drm / "card0/device/device", "0x3ea0\n");
    fs::create_directories(drm / "drivers/i915");
    fs::create_symlink(drm / "drivers/i915", drm / "card0/device/driver");
    put(drm / "card0-eDP-1/status", "connected\n");
    put(drm / "card0-eDP-1/enabled", "enabled\n");
    put(drm / "card0-HDMI-A-1/status", "disconnected\n");
    put(drm / "card0-DP-1/status", "connected\n");
    put(drm / "card0-DP-1/enabled", "disabled\n");
    put(drm / "card1-VGA-1/status", "connected\n");  // an older kernel without "enabled"
    put(drm / "renderD128/dev", "226:128\n");
    fs::create_directories(drm / "card1");
    put(drm / "version", "drm 1.1.0\n");

    P<IArray> displays = CSystem::displaysUnder(drm.string());
    std::vector<std::string> names;
    for (int32_t i = 0; i < displays->getCount(); ++i) {
        auto* display = dynamic_cast<IDisplayInformation*>(displays->get(i));
        ASSERT_TRUE(display);
        names.push_back(utf8(display->getDeviceName()) + "/" + utf8(display->getDescription()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"card0-eDP-1/eDP-1", "card1-VGA-1/VGA-1"}));

    P<IArray> adapters = CSystem::graphicsAdaptersUnder(drm.string());
    ASSERT_EQ(adapters->getCount(), 2);
    auto* first = dynamic_cast<IGraphicsAdapter*>(adapters->get(0));
    auto* second = dynamic_cast<IGraphicsAdapter*>(adapters->get(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(utf8(first->getName()), "card0");
    EXPECT_EQ(utf8(first->getVendorId()), "0x8086");
    EXPECT_EQ(utf8(first->getDeviceId()), "0x3ea0");
    EXPECT_EQ(utf8(first->getDriverName()), "i915");
    EXPECT_EQ(utf8(second->getName()), "card1");
    EXPECT_EQ(utf8(second->getDriverName()), "");

    EXPECT_EQ(CSystem::displaysUnder((drm / "missing").string())->getCount(), 0);
    fs::remove_all(drm);
}

TEST(CSystem, ListsEthernetAndWirelessAdaptersOnly) {
    const fs::path net = kiln::test::makeTempDir("net");
    put(net / "lo/type", "772\n");
    put(net / "lo/address", "00:00:00:00:00:00\n");
    put(net / "eth0/type", "1\n");
    put(net / "eth0/address", "52:54:00:12:34:56\n");
    put(net / "wlan0/type", "1\n");
    put(net / "wlan0/address", "aa:bb:cc:dd:ee:ff\n");
    fs::create_directories(net / "wlan0/wireless");
    put(net / "tun0/type", "65534\n");
    put(net / "odd/type", "1x\n");

    P<IArray> adapters = CSystem::networkAdaptersUnder(net.string());
    ASSERT_EQ(adapters->getCount(), 2);
    auto* eth = dynamic_cast<INetworkAdapterInformation*>(adapters->get(0));
    auto* wlan = dynamic_cast<INetworkAdapterInformation*>(adapters->get(1));
    ASSERT_TRUE(eth && wlan);
    EXPECT_EQ(utf8(eth->getName()), "eth0");
    EXPECT_EQ(utf8(eth->getMacAddress()), "52:54:00:12:34:56");
    EXPECT_FALSE(eth->isWireless());
    EXPECT_EQ(utf8(wlan->getName()), "wlan0");
    EXPECT_TRUE(wlan->isWireless());
    fs::remove_all(net);
}

TEST(CSystem, FindsATouchScreenOnlyAmongDirectAbsoluteInputDevices) {
    const fs::path input = kiln::test::makeTempDir("input");
    // A touchpad: absolute positions, but not direct.
    put(input / "input3/properties", "5\n");
    put(input / "input3/capabilities/ev", "b\n");
    put(input / "input3/capabilities/abs", "260800000000003\n");
    // A keyboard.
    put(input / "input4/properties", "0\n");
    put(input / "input4/capabilities/ev", "120013\n");
    EXPECT_FALSE(CSystem::touchScreenUnder(input.string()));

    put(input / "input9/properties", "1\n");  // INPUT_PROP_POINTER only
    put(input / "input9/capabilities/ev", "b\n");
    put(input / "input9/capabilities/abs", "3\n");
    EXPECT_FALSE(CSystem::touchScreenUnder(input.string()));

    put(input / "input7/properties", "2\n");  // INPUT_PROP_DIRECT
    put(input / "input7/capabilities/ev", "b\n");
    put(input / "input7/capabilities/abs", "260800000000000\n");  // multi-touch positions only
    EXPECT_TRUE(CSystem::touchScreenUnder(input.string()));
    fs::remove_all(input);
}

TEST(CSystem, KeepAwakeFlagsMapToLogindInhibitors) {
    const std::pair<int32_t, std::string> cases[] = {
        {2 | 8, "sleep"}, {2 | 4, "idle"}, {2 | 4 | 8, "sleep:idle"}, {8, ""}, {4 | 8, ""}, {2, ""}, {1 | 2, ""}};
    for (const auto& [flags, what] : cases)
        EXPECT_EQ(CSystem::inhibitWhatFor(flags), what) << flags;
}

TEST(CSystem, MachineAnswersAgreeWithTheSystemsOwnTools) {
    P<CSystem> system = create<CSystem>();
    const kiln::test::ToolResult host = kiln::test::runTool({"hostname"});
    ASSERT_EQ(host.exitCode, 0) << host.err;
    EXPECT_EQ(utf8(system->getComputerName()) + "\n", host.out);

    const kiln::test::ToolResult online = kiln::test::runTool({"getconf", "_NPROCESSORS_ONLN"});
    ASSERT_EQ(online.exitCode, 0) << online.err;
    EXPECT_EQ(std::to_string(system->getProcessorCount()) + "\n", online.out);

    const kiln::test::ToolResult pages = kiln::test::runTool({"getconf", "_PHYS_PAGES"});
    const kiln::test::ToolResult pageSize = kiln::test::runTool({"getconf", "PAGESIZE"});
    ASSERT_EQ(pages.exitCode, 0) << pages.err;
    ASSERT_EQ(pageSize.exitCode, 0) << pageSize.err;
    SMemoryStatus memory;
    system->getMemoryStatus(memory);
    EXPECT_EQ(memory.totalPhysical, std::stoull(pages.out) * std::stoull(pageSize.out));
    EXPECT_GT(memory.availablePhysical, 0u);
    EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
    EXPECT_GT(memory.availableVirtual, 0u);
    EXPECT_LT(memory.availableVirtual, memory.totalVirtual);

    P<IProcessorInformation> processor = system->getProcessorInformation();
    ASSERT_TRUE(processor);
    EXPECT_GE(processor->getClockMHz(), 0);
    EXPECT_EQ(processor->getNumberOfProcessors(), system->getProcessorCount());
    // The processor's own identification is what /proc/cpuinfo shows as family, model and stepping.
    const std::string cpuinfo = kiln::test::readText("/proc/cpuinfo");
    const auto field = [&cpuinfo](const std::string& name) {
        const size_t at = cpuinfo.find("\n" + name);
        return at == std::string::npos ? -1 : std::atoi(cpuinfo.c_str() + cpuinfo.find(':', at) + 1);
    };
    if (field("cpu family") >= 0) {
        const int32_t family = processor->getFamily();
        const int32_t shownFamily = family == 0xF ? family + processor->getExtendedFamily() : family;
        const int32_t shownModel = family == 6 || family == 0xF
                                       ? (processor->getExtendedModel() << 4) + processor->getModel()
                                       : processor->getModel();
        EXPECT_EQ(shownFamily, field("cpu family"));
        EXPECT_EQ(shownModel, field("model\t"));
        EXPECT_EQ(processor->getStepping(), field("stepping"));
    }
}

TEST(CProcessorInformation, ReadsTheIdentificationLeaves) {
    using Registers = posix::CProcessorInformation::Registers;
    // Family 6, model 0xE, stepping 0xC, extended model 8, a brand padded with blanks, and an L2 cache of
    // 256 KiB with associativity code 6 and 64-byte lines.
    const auto leaves = [](uint32_t leaf, uint32_t) -> Registers {
        switch (leaf) {
        case 0: return {0xD, 0x756E6547, 0x6C65746E, 0x49656E69};
        case 1: return {0x000806EC, 0x00100800, 0, 0};
        case 4: return {0x1C004121, 0, 0, 0};
        case 0x80000000: return {0x80000008, 0, 0, 0};
        case 0x80000002: return {0x65746E49, 0x2952286C, 0x726F4320, 0x4D542865};
        case 0x80000003: return {0x35692029, 0x3331382D, 0x20204B30, 0x20202020};
        case 0x80000004: return {0x20202020, 0x20202020, 0x20202020, 0x00202020};
        case 0x80000006: return {0, 0, 0x01006040, 0};
        default: return {0, 0, 0, 0};
        }
    };
    const auto identity = posix::CProcessorInformation::identify(leaves);
    EXPECT_EQ(identity.stepping, 0xC);
    EXPECT_EQ(identity.model, 0xE);
    EXPECT_EQ(identity.family, 6);
    EXPECT_EQ(identity.extendedModel, 8);
    EXPECT_EQ(identity.extendedFamily, 0);
    EXPECT_EQ(identity.coresPerPackage, 8);
    EXPECT_EQ(identity.brand, "Intel(R) Core(TM) i5-8130K");
    EXPECT_EQ(identity.l2Size, 256);
    EXPECT_EQ(identity.l2Associativity, 6);
    EXPECT_EQ(identity.l2LineSize, 64);
    // A processor whose highest extended leaf is 0x80000000 has no brand and no L2 figures.
    const auto older = posix::CProcessorInformation::identify([&](uint32_t leaf, uint32_t sub) -> Registers {
        return leaf == 0x80000000u ? Registers{0x80000000u, 0, 0, 0} : leaves(leaf, sub);
    });
    EXPECT_EQ(older.brand, "");
    EXPECT_EQ(older.l2Size, 0);
    EXPECT_EQ(posix::CProcessorInformation::architectureOf("x86_64"), 1);
    EXPECT_EQ(posix::CProcessorInformation::architectureOf("aarch64"), 0);
    EXPECT_EQ(posix::CProcessorInformation::architectureOf("armv7l"), 2);
}

TEST(CSystem, AnswersControlledFolderAccessAndDpiAsThisPlatformHasThem) {
    P<CSystem> system = create<CSystem>();
    EXPECT_EQ(utf8(system->getControlledFolderAccessState()), "Controlled Folder Access is not activated");
    EXPECT_TRUE(system->isDpiAware());
    EXPECT_EQ(system->getProcessDpiAwareness(), 1);
}
