// The system information of this platform: monitors from the kernel's mode setting, processes from /proc.
#include "zimra/posix/CSystemInformation.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "zimra/CArray.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CVectorList.h"
#include "zimra/Create.h"
#include "zimra/Localize.h"
#include "zimra/ServiceShortcuts.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CProcFiles.h"
#include "zimra/posix/CProcessInformationNode.h"

namespace zimra {

template <>
P<ISystemInformation>& createSingleton<ISystemInformation>(P<ISystemInformation>& out) {
    out = create<posix::CSystemInformation>();
    return out;
}

int32_t scaleToSystemDpi(int32_t value) {
    return static_cast<int32_t>(static_cast<int64_t>(value) * get<ISystemInformation>()->getDpi() / 96);
}

}  // namespace zimra

namespace zimra::posix {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kDesignDpi = 96;
// The framebuffer formats that mode setting uses for desktops (XRGB8888) hold 32 bits per pixel.
constexpr int32_t kModeSettingDepth = 32;

// "1920x1080" (an interlaced mode ends in "i"); false for anything else.
bool parseMode(const std::string& mode, int32_t& width, int32_t& height) {
    const size_t x = mode.find('x');
    if (x == std::string::npos)
        return false;
    std::string heightText = mode.substr(x + 1);
    if (!heightText.empty() && heightText.back() == 'i')
        heightText.pop_back();
    const int64_t w = CProcFiles::decimal(mode.substr(0, x));
    const int64_t h = CProcFiles::decimal(heightText);
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
        return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

// Depth first: the entries of a level in order, each followed by its children; ancestors are appended to
// path as the search returns, the parent first.
P<IProcessInformationNode> search(IList<IProcessInformationNode>& level,
                                  const ISystemInformation::ProcessPredicate& predicate,
                                  IList<IProcessInformationNode>* path) {
    for (int32_t i = 0; i < level.getCount(); ++i) {
        P<IProcessInformationNode> node = level.get(i);
        if (!node)
            continue;
        if (predicate(*node))
            return node;
        P<IList<IProcessInformationNode>> children = node->getChildren();
        if (!children)
            continue;
        P<IProcessInformationNode> found = search(*children, predicate, path);
        if (found) {
            if (path)
                path->add(node);
            return found;
        }
    }
    return P<IProcessInformationNode>();
}

}  // namespace

CSystemInformation::CSystemInformation()
    : CSystemInformation([] { return monitorsUnder("/sys/class/drm"); }) {}

CSystemInformation::CSystemInformation(MonitorSource monitorSource, std::string procRoot)
    : monitorSource(std::move(monitorSource)), procRoot(std::move(procRoot)) {}

void CSystemInformation::setMessagePresenter(MessagePresenter messagePresenter) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    presenter = std::move(messagePresenter);
}

void CSystemInformation::setMonitorSource(MonitorSource source) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    monitorSource = std::move(source);
    monitorsRead = false;
    monitors.clear();
    primaryIndex = -1;
}

std::vector<CSystemInformation::SMonitor> CSystemInformation::monitorsUnder(const std::string& drmRoot) {
    std::vector<SMonitor> found;
    int32_t left = 0;
    for (const std::string& name : CProcFiles::sortedEntries(drmRoot)) {
        if (name.rfind("card", 0) != 0 || name.find('-') == std::string::npos)
            continue;
        const std::string folder = drmRoot + "/" + name;
        if (CProcFiles::readLine(folder + "/status") != "connected")
            continue;
        const std::string enabled = CProcFiles::readLine(folder + "/enabled");
        if (!enabled.empty() && enabled != "enabled")
            continue;
        SMonitor monitor;
        // The first mode is the preferred one.
        if (!parseMode(CProcFiles::readLine(folder + "/modes"), monitor.width, monitor.height))
            continue;
        monitor.left = left;
        monitor.colorDepth = kModeSettingDepth;
        monitor.dpi = kDesignDpi;
        left += monitor.width;
        found.push_back(monitor);
    }
    return found;
}

void CSystemInformation::readMonitors() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (monitorsRead)
        return;
    monitors = monitorSource ? monitorSource() : std::vector<SMonitor>();
    monitorsRead = true;
}

const CSystemInformation::SMonitor& CSystemInformation::monitorAt(int32_t index, const char* method) {
    readMonitors();
    if (index < 0 || index >= static_cast<int32_t>(monitors.size()))
        throw CInvalidArgError(String("index"), String(method), this);
    return monitors[static_cast<size_t>(index)];
}

int32_t CSystemInformation::getMonitorCount() {
    readMonitors();
    return static_cast<int32_t>(monitors.size());
}

int32_t CSystemInformation::getPrimaryMonitor() {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    readMonitors();
    if (primaryIndex >= 0)
        return primaryIndex;
    primaryIndex = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const SMonitor& m = monitors[i];
        if (m.left <= 0 && 0 <= m.left + m.width - 1 && m.top <= 0 && 0 <= m.top + m.height - 1) {
            primaryIndex = static_cast<int32_t>(i);
            break;
        }
    }
    return primaryIndex;
}

int32_t CSystemInformation::getMonitorAt(int32_t x, int32_t y, bool orPrimary) {
    readMonitors();
    for (size_t i = 0; i < monitors.size(); ++i) {
        const SMonitor& m = monitors[i];
        // In 64 bits: a rectangle near the end of the coordinate range must not wrap.
        if (m.left <= x && int64_t{x} <= int64_t{m.left} + m.width - 1 && m.top <= y &&
            int64_t{y} <= int64_t{m.top} + m.height - 1)
            return static_cast<int32_t>(i);
    }
    return orPrimary ? getPrimaryMonitor() : -1;
}

void CSystemInformation::getMonitorRect(int32_t index, int32_t& left, int32_t& top, int32_t& width,
                                        int32_t& height) {
    const SMonitor& m = monitorAt(index, "getMonitorRect");
    left = m.left;
    top = m.top;
    width = m.width;
    height = m.height;
}

int32_t CSystemInformation::getWorkArea(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    left = top = width = height = 0;
    // Panels belong to the desktop, which only the GUI knows: here it is the primary monitor.
    if (getMonitorCount() > 0)
        getMonitorRect(getPrimaryMonitor(), left, top, width, height);
    return height;
}

int32_t CSystemInformation::getMonitorColorDepth(int32_t index) {
    return monitorAt(index, "getMonitorColorDepth").colorDepth;
}

int32_t CSystemInformation::getMonitorDpi(int32_t index) { return monitorAt(index, "getMonitorDpi").dpi; }

int32_t CSystemInformation::getDpi() {
    // Without a monitor lengths keep their design size.
    if (getMonitorCount() == 0)
        return kDesignDpi;
    return getMonitorDpi(getPrimaryMonitor());
}

std::vector<CSystemInformation::ProcessEntry> CSystemInformation::snapshot() const {
    std::vector<ProcessEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(procRoot, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (CProcFiles::decimal(name) < 0)
            continue;
        // A process that ends meanwhile leaves an unreadable entry; it is simply not listed.
        CProcFiles::ProcessStat stat;
        if (!CProcFiles::processStat(CProcFiles::readLine(procRoot + "/" + name + "/stat"), stat))
            continue;
        std::string fileName = stat.name;
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(procRoot + "/" + name + "/exe", linkError);
        if (!linkError && exe.has_filename())
            fileName = exe.filename().string();
        entries.push_back(ProcessEntry{stat.pid, stat.parentPid, fromUTF8(fileName)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
    return entries;
}

P<IArray> CSystemInformation::getProcesses() {
    P<CArray> processes = create<CArray>(10);
    for (const ProcessEntry& entry : snapshot())
        processes->add(create<CProcessInformation>(entry.pid, entry.parentPid, entry.name, procRoot));
    return processes;
}

P<IArray> CSystemInformation::getTopLevelProcesses() {
    P<IArray> all = getProcesses();
    std::map<uint32_t, bool> ids;
    for (int32_t i = 0; i < all->getCount(); ++i)
        ids[dynamic_cast<IProcessInformation*>(all->get(i))->getProcessId()] = true;
    P<CArray> topLevel = create<CArray>(10);
    for (int32_t i = 0; i < all->getCount(); ++i) {
        auto* process = dynamic_cast<IProcessInformation*>(all->get(i));
        if (process->getProcessId() == 0 || ids.find(process->getParentProcessId()) == ids.end())
            topLevel->add(P<IBase>(all->get(i)));
    }
    return topLevel;
}

P<IList<IProcessInformationNode>> CSystemInformation::getProcessTree() {
    std::map<uint32_t, P<CProcessInformationNode>> nodes;
    for (const ProcessEntry& entry : snapshot())
        nodes[entry.pid] = create<CProcessInformationNode>(entry.pid, entry.parentPid, entry.name, procRoot);
    P<CVectorList<IProcessInformationNode>> roots = create<CVectorList<IProcessInformationNode>>();
    for (const auto& [pid, node] : nodes) {
        const uint32_t parent = node->getParentProcessId();
        auto up = nodes.find(parent);
        // A process that names itself as its parent would hang below itself, out of every root's reach.
        if (pid == 0 || up == nodes.end() || parent == pid)
            roots->add(node);
        else
            up->second->addChild(node);
    }
    return roots;
}

P<IProcessInformationNode> CSystemInformation::findProcess(const ProcessPredicate& predicate,
                                                           IList<IProcessInformationNode>* path) {
    P<IList<IProcessInformationNode>> roots = getProcessTree();
    return search(*roots, predicate, path);
}

P<IProcessInformationNode> CSystemInformation::findProcessById(uint32_t processId,
                                                               IList<IProcessInformationNode>* path) {
    return findProcess([processId](IProcessInformation& process) { return process.getProcessId() == processId; },
                       path);
}

bool CSystemInformation::checkResolution(int32_t index, int32_t minimumWidth, int32_t minimumHeight,
                                         const String& applicationName, bool showMessage, void* owner) {
    if (index < 0 || (minimumWidth <= 0 && minimumHeight <= 0))
        return true;
    // No monitor to measure (a headless session): nothing speaks against the resolution.
    if (index >= getMonitorCount())
        return true;
    const SMonitor monitor = monitorAt(index, "checkScreenResolution");
    const int32_t dpi = monitor.dpi;
    const int32_t xres = minimumWidth > 0 ? static_cast<int32_t>(dpi * (minimumWidth / 96.0)) : 0;
    const int32_t yres = minimumHeight > 0 ? static_cast<int32_t>(dpi * (minimumHeight / 96.0)) : 0;
    bool ok = true;
    if (minimumWidth >= 1)
        ok = monitor.width >= xres;
    if (minimumHeight > 0)
        ok = ok && monitor.height >= yres;
    if (showMessage && !ok) {
        const String caption = localize(String("zimra.CDisplayInformation.MonitorSize.Caption"),
                                        String("Screen resolution not supported"));
        String message;
        if (minimumWidth < 0) {
            message = localize(String("zimra.CDisplayInformation.MonitorHeight.Message"),
                               String("%APPNAME% was designed for a minimum vertical screen resolution of %YRES% "
                                      "pixels at %DPISCALE% DPI. Please increase the resolution to avoid "
                                      "graphical problems."));
        } else if (minimumHeight < 0) {
            message = localize(String("zimra.CDisplayInformation.MonitorWidth.Message"),
                               String("%APPNAME% was designed for a minimum horizontal screen resolution of %XRES% "
                                      "pixels at %DPISCALE% DPI. Please increase the resolution to avoid "
                                      "graphical problems."));
        } else {
            message = localize(String("zimra.CDisplayInformation.MonitorSize.Message"),
                               String("%APPNAME% is designed for a minimum screen resolution of %XRES% x %YRES% at "
                                      "%DPISCALE%  DPI. Please increase the resolution to avoid graphical "
                                      "problems."));
        }
        message = message.replaceAll(String("%APPNAME%"), applicationName)
                      .replaceAll(String("%XRES%"), String::fromInt(xres))
                      .replaceAll(String("%YRES%"), String::fromInt(yres))
                      .replaceAll(String("%DPISCALE%"), String::fromInt(dpi));
        MessagePresenter show;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            show = presenter;
        }
        if (show)
            show(caption, message, owner);
        else
            logError(String("zimra.CSystemInformation"), caption + String(": ") + message);
    }
    return ok;
}

bool CSystemInformation::checkScreenResolutionAt(int32_t x, int32_t y, int32_t minimumWidth, int32_t minimumHeight,
                                                 const String& applicationName, bool showMessage, void* owner) {
    return checkResolution(getMonitorAt(x, y, true), minimumWidth, minimumHeight, applicationName, showMessage,
                           owner);
}

bool CSystemInformation::checkScreenResolution(int32_t minimumWidth, int32_t minimumHeight,
                                               const String& applicationName, bool showMessage, void* owner) {
    return checkResolution(0, minimumWidth, minimumHeight, applicationName, showMessage, owner);
}

}  // namespace zimra::posix
