// The operating-system version and host machine: uname and os-release texts, good and damaged.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <string>

#include "ManagerTestSupport.h"
#include "zimra/CHostSystemInfo.h"
#include "zimra/COSVersionInfo.h"
#include "zimra/Create.h"
#include "zimra/posix/CSystem.h"

using namespace zimra;
using managertest::utf8;
using posix::CSystem;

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
