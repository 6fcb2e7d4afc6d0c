// The system information of this platform: monitors and running processes.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/ISystemInformation.h"

namespace zimra::posix {

// Without a window system of its own the framework reads the monitors from the kernel's mode setting
// (/sys/class/drm): the connected screens side by side at their preferred mode, 32 bits and 96 DPI. The
// GUI hands in the monitors as its toolkit sees them through a monitor source, and a presenter that shows
// the resolution message; without one the message goes to the log. Processes come from /proc.
class CSystemInformation : public CObject, public virtual ISystemInformation {
public:
    struct SMonitor {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t colorDepth = 0;
        int32_t dpi = 96;
    };
    using MonitorSource = std::function<std::vector<SMonitor>()>;
    using MessagePresenter = std::function<void(const String& caption, const String& text, void* owner)>;

    CSystemInformation();
    // procRoot: the /proc folder to read processes from.
    explicit CSystemInformation(MonitorSource monitorSource, std::string procRoot = "/proc");

    void setMessagePresenter(MessagePresenter presenter);
    // Replaces where the monitors come from; they are read again on the next question.
    void setMonitorSource(MonitorSource source);

    // The connected screens of a /sys/class/drm folder.
    static std::vector<SMonitor> monitorsUnder(const std::string& drmRoot);

    int32_t getMonitorCount() override;
    int32_t getPrimaryMonitor() override;
    int32_t getMonitorAt(int32_t x, int32_t y, bool orPrimary) override;
    void getMonitorRect(int32_t index, int32_t& left, int32_t& top, int32_t& width, int32_t& height) override;
    int32_t getWorkArea(int32_t& left, int32_t& top, int32_t& width, int32_t& height) override;
    int32_t getMonitorColorDepth(int32_t index) override;
    int32_t getMonitorDpi(int32_t index) override;
    int32_t getDpi() override;
    P<IList<IProcessInformationNode>> getProcessTree() override;
    P<IProcessInformationNode> findProcess(const ProcessPredicate& predicate,
                                           IList<IProcessInformationNode>* path) override;
    P<IProcessInformationNode> findProcessById(uint32_t processId, IList<IProcessInformationNode>* path) override;
    P<IArray> getProcesses() override;
    P<IArray> getTopLevelProcesses() override;
    bool checkScreenResolutionAt(int32_t x, int32_t y, int32_t minimumWidth, int32_t minimumHeight,
                                 const String& applicationName, bool showMessage, void* owner) override;
    bool checkScreenResolution(int32_t minimumWidth, int32_t minimumHeight, const String& applicationName,
                               bool showMessage, void* owner) override;

private:
    struct ProcessEntry {
        uint32_t pid;
        uint32_t parentPid;
        String name;
    };

    std::vector<ProcessEntry> snapshot() const;
    const SMonitor& monitorAt(int32_t index, const char* method);
    void readMonitors();
    bool checkResolution(int32_t index, int32_t minimumWidth, int32_t minimumHeight, const String& applicationName,
                         bool showMessage, void* owner);

    MonitorSource monitorSource;
    std::string procRoot;
    MessagePresenter presenter;
    std::recursive_mutex mutex;  // the monitor list and the primary index
    bool monitorsRead = false;
    std::vector<SMonitor> monitors;
    int32_t primaryIndex = -1;
};

}  // namespace zimra::posix
