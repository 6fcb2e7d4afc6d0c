// The system service's answers about the machine: name, memory, processors, displays, adapters, touch
// input, keep-awake requests, Controlled Folder Access and DPI awareness.
#include "zimra/posix/CSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "zimra/CArray.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CDisplayInformation.h"
#include "zimra/posix/CGraphicsAdapter.h"
#include "zimra/posix/CNetworkAdapterInformation.h"
#include "zimra/posix/CProcFiles.h"
#include "zimra/posix/CProcessorInformation.h"

extern char** environ;

namespace zimra::posix {

namespace {

namespace fs = std::filesystem;

bool existsAt(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// "card0" and the like: a card, not one of its connectors ("card0-HDMI-A-1") or a render node.
bool isCardName(const std::string& name) {
    if (name.rfind("card", 0) != 0 || name.size() == 4)
        return false;
    return std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The user part of the address space of this kind of machine when no limit is set.
uint64_t addressSpace() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<uint64_t>(limit.rlim_cur);
    if (sizeof(void*) == 8)
        return uint64_t{1} << 47;  // 128 TiB, the user half of a 48-bit address space
    return uint64_t{3} << 30;
}

constexpr int32_t kEvAbs = 3;
constexpr int32_t kAbsX = 0x00;
constexpr int32_t kAbsMtPositionX = 0x35;
constexpr int32_t kInputPropDirect = 0x01;

}  // namespace

String CSystem::getComputerName() {
    char name[261] = {};
    if (gethostname(name, sizeof(name) - 1) != 0)
        return String("");
    return fromUTF8(name);
}

void CSystem::getMemoryStatus(SMemoryStatus& out) {
    CProcFiles::memoryStatus(CProcFiles::readFile("/proc/meminfo"), CProcFiles::readFile("/proc/self/status"),
                             addressSpace(), out);
}

int32_t CSystem::getProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : static_cast<int32_t>(std::min<long>(count, INT32_MAX));
}

P<IProcessorInformation> CSystem::getProcessorInformation() {
    const CProcFiles::CpuInfo info = CProcFiles::cpuInfo(CProcFiles::readFile("/proc/cpuinfo"));
    struct utsname machine {};
    ::uname(&machine);
    return create<CProcessorInformation>(fromUTF8(info.name), fromUTF8(info.vendor), info.clockMHz,
                                         CProcessorInformation::identify(&CProcessorInformation::machineCpuId),
                                         CProcessorInformation::architectureOf(machine.machine), getProcessorCount());
}

P<IArray> CSystem::displaysUnder(const std::string& drmRoot) {
    P<CArray> displays = create<CArray>(10);
    for (const std::string& name : CProcFiles::sortedEntries(drmRoot)) {
        const size_t dash = name.find('-');
        if (dash == std::string::npos || !isCardName(name.substr(0, dash)))
            continue;
        const std::string folder = drmRoot + "/" + name;
        if (CProcFiles::readLine(folder + "/status") != "connected")
            continue;
        // Connected but switched off is not part of the desktop; kernels without the file say nothing.
        const std::string enabled = CProcFiles::readLine(folder + "/enabled");
        if (!enabled.empty() && enabled != "enabled")
            continue;
        displays->add(create<CDisplayInformation>(fromUTF8(name), fromUTF8(name.substr(dash + 1))));
    }
    return displays;
}

P<IArray> CSystem::graphicsAdaptersUnder(const std::string& drmRoot) {
    P<CArray> adapters = create<CArray>(10);
    for (const std::string& name : CProcFiles::sortedEntries(drmRoot)) {
        if (!isCardName(name))
            continue;
        const std::string device = drmRoot + "/" + name + "/device";
        std::error_code error;
        const fs::path driver = fs::read_symlink(device + "/driver", error);
        adapters->add(create<CGraphicsAdapter>(fromUTF8(name), fromUTF8(CProcFiles::readLine(device + "/vendor")),
                                               fromUTF8(CProcFiles::readLine(device + "/device")),
                                               fromUTF8(error ? std::string() : driver.filename().string())));
    }
    return adapters;
}

P<IArray> CSystem::networkAdaptersUnder(const std::string& netRoot) {
    P<CArray> adapters = create<CArray>(10);
    for (const std::string& name : CProcFiles::sortedEntries(netRoot)) {
        const std::string folder = netRoot + "/" + name;
        // ARPHRD_ETHER: wired and wireless adapters alike; loopback, tunnels and the like are left out.
        if (CProcFiles::decimal(CProcFiles::readLine(folder + "/type")) != 1)
            continue;
        const bool wireless = existsAt(folder + "/wireless") || existsAt(folder + "/phy80211");
        adapters->add(create<CNetworkAdapterInformation>(fromUTF8(name), fromUTF8(CProcFiles::readLine(folder + "/address")),
                                                         wireless));
    }
    return adapters;
}

bool CSystem::touchScreenUnder(const std::string& inputRoot) {
    for (const std::string& name : CProcFiles::sortedEntries(inputRoot)) {
        if (name.rfind("input", 0) != 0)
            continue;
        const std::string folder = inputRoot + "/" + name;
        // A direct-input device (the screen is the surface) that reports absolute positions.
        if (!CProcFiles::bitmapHasBit(CProcFiles::readLine(folder + "/properties"), kInputPropDirect))
            continue;
        if (!CProcFiles::bitmapHasBit(CProcFiles::readLine(folder + "/capabilities/ev"), kEvAbs))
            continue;
        const std::string abs = CProcFiles::readLine(folder + "/capabilities/abs");
        if (CProcFiles::bitmapHasBit(abs, kAbsX) || CProcFiles::bitmapHasBit(abs, kAbsMtPositionX))
            return true;
    }
    return false;
}

P<IArray> CSystem::getDisplays() { return displaysUnder("/sys/class/drm"); }

P<IArray> CSystem::getGraphicsAdapters() { return graphicsAdaptersUnder("/sys/class/drm"); }

P<IEnum> CSystem::getNetworkAdapters() { return networkAdaptersUnder("/sys/class/net")->createEnum(); }

bool CSystem::isTouchScreen() { return touchScreenUnder("/sys/class/input"); }

std::string CSystem::inhibitWhatFor(int32_t flags) {
    // Only a lasting request (2) has something to hold; a one-time nudge has no counterpart here.
    if (!(flags & 2))
        return std::string();
    std::string what;
    if (flags & 8)
        what = "sleep";
    if (flags & 4)
        what += what.empty() ? "idle" : ":idle";
    return what;
}

void CSystem::endInhibitorLocked() {
    if (inhibitor <= 0)
        return;
    // The held command ends when its input closes; the signal is for a stand-in that does not read.
    ::close(inhibitorInput);
    inhibitorInput = -1;
    kill(inhibitor, SIGTERM);
    int status = 0;
    waitpid(inhibitor, &status, 0);
    inhibitor = -1;
    inhibitorWhat.clear();
}

bool CSystem::setExecutionState(int32_t flags) {
    CScopedLock lock(m_lock);
    const std::string what = inhibitWhatFor(flags);
    if (!(flags & 2))
        return true;
    if (what == inhibitorWhat && (what.empty() || inhibitor > 0))
        return true;
    endInhibitorLocked();
    if (what.empty())
        return true;
    // logind holds the lock for as long as the command under systemd-inhibit runs. That command reads its
    // input from a pipe only this process writes to: when this process ends, even by a crash, the pipe
    // closes, the command sees its end and the lock goes with it.
    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0)
        return false;
    const std::string whatArgument = "--what=" + what;
    const char* argv[] = {"systemd-inhibit", whatArgument.c_str(), "--who=kilnworks27", "--why=work in progress",
                          "--mode=block", "cat", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = -1;
    const int error =
        posix_spawnp(&child, "systemd-inhibit", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (error != 0) {
        ::close(input[1]);
        return false;
    }
    inhibitor = child;
    inhibitorInput = input[1];
    inhibitorWhat = what;
    return true;
}

String CSystem::getControlledFolderAccessState() {
    // There is no Controlled Folder Access on this platform.
    return String("Controlled Folder Access is not activated");
}

bool CSystem::isDpiAware() {
    // The toolkit scales every window to the monitor; the process never runs bitmap-stretched.
    return true;
}

int32_t CSystem::getProcessDpiAwareness() {
    // System aware: one DPI for all monitors, the value of the primary one.
    return 1;
}

}  // namespace zimra::posix
