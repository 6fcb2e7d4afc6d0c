// The system service of this platform: the work loop of the system's thread, what it tells about the
// operating system and the machine, and the folder and file operations.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CDelegateList.h"
#include "zimra/CHostSystemInfo.h"
#include "zimra/COSVersionInfo.h"
#include "zimra/CPartitionedBucket.h"
#include "zimra/CWorkerManager.h"
#include "zimra/IMutex.h"
#include "zimra/ISystem.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/TFrailArray.h"
#include "zimra/posix/CEventLoop.h"

namespace zimra::posix {

// The system's thread is the thread that constructs it: its event loop carries the timer that runs the
// work step and the wake-up posts of requestExit, and run, waitAndDispatchMessage, dispatchPendingMessage
// and the work step belong on that thread.
class CSystem : public CWorkerManager, public virtual ISystem {
public:
    // What uname reports, and the text of the os-release file.
    struct OSFacts {
        std::string release;  // the kernel release, "6.1.0-18-amd64"
        std::string machine;  // "x86_64", "aarch64", ...
        std::string osRelease;
    };

    CSystem();
    ~CSystem() override;
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    // --- ISystem
    String getUserLanguage() override;
    String getSystemLanguage() override;
    String getComputerName() override;
    uint32_t getProcessId() override;
    P<COSVersionInfo> getOSVersion() override;
    String getControlledFolderAccessState() override;
    void getMemoryStatus(SMemoryStatus& out) override;
    int32_t getProcessorCount() override;
    P<IProcessorInformation> getProcessorInformation() override;
    // A new object on every call; the machine is 0 when it is not known.
    P<CHostSystemInfo> getHostSystemInfo() override;
    CDelegateList& getAfterWorkDelegates() override;
    void shellOpen(const CURI& uri) override;
    void registerSubSystem(const String& type, const P<IBase>& object) override;
    bool unregisterSubSystem(const String& type, const IBase* object) override;
    P<IBase> getSubSystem(const String& type) override;
    P<IBase> findSubSystem(const String& type) override;
    P<IEnum> getSubSystems(const String& type) override;
    P<CURI> getExecutableURI() override;
    P<CURI> getAssociatedExecutable(const CURI& uri) override;
    P<CURI> getLocalAppDataFolder() override;
    P<CURI> getDesktopFolder() override;
    P<CURI> getCurrentFolder() override;
    String getUserName() override;
    P<CURI> getKnownFolder(int32_t kind) override;
    P<CURI> getKnownFolderItem(int32_t kind) override;
    P<CURI> getWindowsFolder() override;
    P<CURI> getTempFolder() override;
    P<CURI> createTempFile(const String& prefix, const String& suffix) override;
    void deleteTempFiles() override;
    P<CURI> createUniqueFile(const CURI& folder, const String& prefix, const String& suffix) override;
    P<CURI> createTempFolder(const String& prefix, const String& suffix) override;
    P<CURI> createUniqueFolder(const CURI& folder, const String& prefix, const String& suffix) override;
    String getLineSeparator() override;
    bool exists(const CURI& uri) override;
    bool folderExists(const CURI& uri) override;
    uint64_t getFileSize(const CURI& uri) override;
    P<IFileInformation> getFileInformation(const CURI& uri) override;
    bool isRemovable(const CURI& uri) override;
    bool waitForFileAccess(const CURI& uri, int32_t timeout, int32_t retryInterval, bool mustExist) override;
    void moveFile(const CURI& source, const CURI& target, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    void moveFile(const CURI& source, const CURI& target, bool overwrite) override;
    void moveFolder(const CURI& source, const CURI& target, bool overwrite) override;
    void copyFile(const CURI& source, const CURI& target, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    void copyFile(const CURI& source, const CURI& target, bool overwrite) override;
    P<CURI> makeLocalCopy(const CURI& source, const CURI& targetFolder,
                          const LocalCopyCallback& callback) override;
    bool deleteFile(const CURI& uri) override;
    bool recycleFile(const CURI& uri) override;
    bool deleteFolder(const CURI& uri) override;
    bool deleteFolderTree(const CURI& uri) override;
    bool recycleFolder(const CURI& uri) override;
    bool createFolder(const CURI& uri, bool failIfExists) override;
    void createFolderPath(const CURI& uri, bool failIfExists) override;
    void run() override;
    void waitAndDispatchMessage() override;
    bool dispatchPendingMessage() override;
    void queueAction(const P<IAction>& action) override;
    void requestExit() override;
    bool isExitRequested() override;
    void setUserState(int32_t state) override;
    int32_t getUserState() override;
    String uriToPath(const CURI& uri, bool allowNonFile) override;
    P<CURI> pathToURI(const String& path) override;
    bool isRelativePath(const String& path) override;
    bool isTouchScreen() override;
    void setTimerEnabled(bool enabled) override;
    void addWorkLoopListener(IWorkLoopListener* listener) override;
    void addOwnedWorkLoopListener(IWorkLoopListener* listener) override;
    bool removeWorkLoopListener(IWorkLoopListener* listener) override;
    P<IArray> getDisplays() override;
    P<IArray> getGraphicsAdapters() override;
    P<IEnum> getNetworkAdapters() override;
    P<IThread> createThread(const P<IRunnable>& runnable) override;
    String makeValidFileName(const String& name, const String& replacement) override;
    String makeValidPath(const String& path, const String& replacement, bool allowDriveColon) override;
    bool setExecutionState(int32_t flags) override;
    P<CURI> mapToTarget(const CURI& source, const CURI& sourceRoot, const CURI& targetRoot) override;
    bool isDpiAware() override;
    int32_t getProcessDpiAwareness() override;

    // --- IWorker and IWorkerManager: the work step, and the system's own workers
    void work() override;
    int32_t getInterval() override;
    void attachManager(IWorkerManager* manager) override;
    void detachManager(IWorkerManager* manager) override;
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;
    // Also sets the timer's period from the interval of the system's own workers.
    void recomputeInterval() override;

    // --- this platform
    // The loop of the system's thread; a GUI toolkit that runs its own loop drives this one through it.
    P<CEventLoop> getEventLoop() const { return loop; }
    // The period of the work step's timer for a worker interval: 100 ms for 0, at least 20 ms otherwise.
    static int32_t timerPeriodFor(int32_t interval);

    // Readers of the machine's descriptions under a /sys folder ("/sys/class/drm", "/sys/class/net",
    // "/sys/class/input"), given as an argument so that a test can hand them a fixture tree.
    static P<IArray> displaysUnder(const std::string& drmRoot);
    static P<IArray> graphicsAdaptersUnder(const std::string& drmRoot);
    static P<IArray> networkAdaptersUnder(const std::string& netRoot);
    static bool touchScreenUnder(const std::string& inputRoot);
    // The logind inhibitor kinds ("sleep", "idle", "sleep:idle") that setExecutionState holds for its flags;
    // empty when there is nothing to hold.
    static std::string inhibitWhatFor(int32_t flags);

    // The kernel's version as major.minor.0.patch, named by the distribution's os-release file (read
    // from /etc/os-release, else /usr/lib/os-release) and the kernel release. Throws CException when uname
    // fails.
    P<COSVersionInfo> getOSVersionInfo();

    static P<COSVersionInfo> makeOSVersionInfo(const OSFacts& facts);
    static uint16_t machineCodeOf(const std::string& machine);
    // The value of one variable of an os-release text, unquoted and unescaped; empty when it is absent.
    static std::string osReleaseValue(const std::string& osRelease, const std::string& name);

private:
    // Takes and handles the messages waiting on the loop; returns how many there were.
    int32_t pumpMessages();
    void handleMessage(const CEventLoop::Message& message);
    void startTimerLocked();
    void stopTimerLocked();
    void endInhibitorLocked();

    P<IMutex> m_lock;  // re-entrant; taken first by every guarded operation
    P<CEventLoop> loop;
    P<CWorkerManager> intervalSource;
    bool timerEnabled = true;
    uint64_t timerId = 0;  // 0 while there is no timer
    TFrailArray<IWorkLoopListener> workLoopListeners;
    P<CPartitionedBucket> subSystems;
    std::atomic<bool> exitRequested{false};
    int32_t userState = 0;
    std::vector<P<IAction>> actions;  // first in, first out
    P<CURI> executableURI;
    String lineSeparator;
    CDelegateList afterWorkDelegates;
    int inhibitor = -1;       // the process id of the keep-awake child, guarded by m_lock
    int inhibitorInput = -1;  // the write end of its input pipe, held for as long as the lock
    std::string inhibitorWhat;
    // Files made by createTempFile that deleteTempFiles removes; guarded by m_lock.
    std::vector<P<CURI>> m_tempFiles;
};

}  // namespace zimra::posix
