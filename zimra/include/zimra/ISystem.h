// The framework's system service: the work loop of the system's thread and what the program asks of the
// machine, its folders and its files.
#pragma once

#include <cstdint>
#include <functional>

#include "zimra/CDelegateList.h"
#include "zimra/CHostSystemInfo.h"
#include "zimra/COSVersionInfo.h"
#include "zimra/CURI.h"
#include "zimra/IAction.h"
#include "zimra/IArray.h"
#include "zimra/IConstEnum.h"
#include "zimra/ICopyFileProgessListener.h"
#include "zimra/IFileInformation.h"
#include "zimra/IProcessorInformation.h"
#include "zimra/IRunnable.h"
#include "zimra/IThread.h"
#include "zimra/IWorkLoopListener.h"
#include "zimra/IWorkerManager.h"
#include "zimra/P.h"
#include "zimra/SMemoryStatus.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

// One system object per process, made by the global object factory on its first request; the thread of
// that request is the system's thread. URIs given back are new objects; null stands for "none".
class ISystem : public virtual IWorkerManager {
public:
    // Told the name of the item being copied, the bytes read so far and the source's size; false stops.
    using LocalCopyCallback = std::function<bool(const String& name, int64_t position, int64_t size)>;

    virtual String getUserLanguage() = 0;
    virtual String getSystemLanguage() = 0;
    virtual String getComputerName() = 0;
    virtual uint32_t getProcessId() = 0;
    virtual P<COSVersionInfo> getOSVersion() = 0;
    virtual String getControlledFolderAccessState() = 0;
    virtual void getMemoryStatus(SMemoryStatus& out) = 0;
    virtual int32_t getProcessorCount() = 0;
    virtual P<IProcessorInformation> getProcessorInformation() = 0;
    virtual P<CHostSystemInfo> getHostSystemInfo() = 0;
    // Called after every work step that dispatched a message or ran an action, and when the work loop
    // falls idle.
    virtual CDelegateList& getAfterWorkDelegates() = 0;
    virtual void shellOpen(const CURI& uri) = 0;
    virtual void registerSubSystem(const String& type, const P<IBase>& object) = 0;
    virtual bool unregisterSubSystem(const String& type, const IBase* object) = 0;
    // CNoSuchObjectError when nothing is registered under the type.
    virtual P<IBase> getSubSystem(const String& type) = 0;
    virtual P<IBase> findSubSystem(const String& type) = 0;
    virtual P<IEnum> getSubSystems(const String& type) = 0;
    virtual P<CURI> getExecutableURI() = 0;
    virtual P<CURI> getAssociatedExecutable(const CURI& uri) = 0;
    virtual P<CURI> getLocalAppDataFolder() = 0;
    virtual P<CURI> getDesktopFolder() = 0;
    virtual P<CURI> getCurrentFolder() = 0;
    virtual String getUserName() = 0;
    virtual P<CURI> getKnownFolder(int32_t kind) = 0;
    virtual P<CURI> getKnownFolderItem(int32_t kind) = 0;
    virtual P<CURI> getWindowsFolder() = 0;
    virtual P<CURI> getTempFolder() = 0;
    virtual P<CURI> createTempFile(const String& prefix, const String& suffix) = 0;
    virtual void deleteTempFiles() = 0;
    virtual P<CURI> createUniqueFile(const CURI& folder, const String& prefix, const String& suffix) = 0;
    virtual P<CURI> createTempFolder(const String& prefix, const String& suffix) = 0;
    virtual P<CURI> createUniqueFolder(const CURI& folder, const String& prefix, const String& suffix) = 0;
    virtual String getLineSeparator() = 0;
    virtual bool exists(const CURI& uri) = 0;
    virtual bool folderExists(const CURI& uri) = 0;
    virtual uint64_t getFileSize(const CURI& uri) = 0;
    virtual P<IFileInformation> getFileInformation(const CURI& uri) = 0;
    virtual bool isRemovable(const CURI& uri) = 0;
    virtual bool waitForFileAccess(const CURI& uri, int32_t timeout, int32_t retryInterval, bool mustExist) = 0;
    virtual void moveFile(const CURI& source, const CURI& target, bool overwrite,
                          ICopyFileProgessListener* listener) = 0;
    virtual void moveFile(const CURI& source, const CURI& target, bool overwrite) = 0;
    virtual void moveFolder(const CURI& source, const CURI& target, bool overwrite) = 0;
    virtual void copyFile(const CURI& source, const CURI& target, bool overwrite,
                          ICopyFileProgessListener* listener) = 0;
    virtual void copyFile(const CURI& source, const CURI& target, bool overwrite) = 0;
    virtual P<CURI> makeLocalCopy(const CURI& source, const CURI& targetFolder,
                                  const LocalCopyCallback& callback) = 0;
    virtual bool deleteFile(const CURI& uri) = 0;
    virtual bool recycleFile(const CURI& uri) = 0;
    virtual bool deleteFolder(const CURI& uri) = 0;
    virtual bool deleteFolderTree(const CURI& uri) = 0;
    virtual bool recycleFolder(const CURI& uri) = 0;
    virtual bool createFolder(const CURI& uri, bool failIfExists) = 0;
    virtual void createFolderPath(const CURI& uri, bool failIfExists) = 0;
    // The work loop of the system's thread; returns once an exit is requested.
    virtual void run() = 0;
    virtual void waitAndDispatchMessage() = 0;
    virtual bool dispatchPendingMessage() = 0;
    // Any thread: the action runs in a later work step on the system's thread, in queue order.
    virtual void queueAction(const P<IAction>& action) = 0;
    virtual void requestExit() = 0;
    virtual bool isExitRequested() = 0;
    virtual void setUserState(int32_t state) = 0;
    virtual int32_t getUserState() = 0;
    virtual String uriToPath(const CURI& uri, bool allowNonFile) = 0;
    virtual P<CURI> pathToURI(const String& path) = 0;
    virtual bool isRelativePath(const String& path) = 0;
    virtual bool isTouchScreen() = 0;
    virtual void setTimerEnabled(bool enabled) = 0;
    // Without a reference: the listener's owner removes it before it goes away.
    virtual void addWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual void addOwnedWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual bool removeWorkLoopListener(IWorkLoopListener* listener) = 0;
    // IDisplayInformation elements.
    virtual P<IArray> getDisplays() = 0;
    // IGraphicsAdapter elements.
    virtual P<IArray> getGraphicsAdapters() = 0;
    // INetworkAdapterInformation elements.
    virtual P<IEnum> getNetworkAdapters() = 0;
    // Not started yet.
    virtual P<IThread> createThread(const P<IRunnable>& runnable) = 0;
    virtual String makeValidFileName(const String& name, const String& replacement) = 0;
    virtual String makeValidPath(const String& path, const String& replacement, bool allowDriveColon) = 0;
    // Flags: 8 keeps the system awake, 4 the display, 2 makes the request last until changed.
    virtual bool setExecutionState(int32_t flags) = 0;
    virtual P<CURI> mapToTarget(const CURI& source, const CURI& sourceRoot, const CURI& targetRoot) = 0;
    virtual bool isDpiAware() = 0;
    virtual int32_t getProcessDpiAwareness() = 0;
};

template <>
P<ISystem>& createSingleton<ISystem>(P<ISystem>& out);

}  // namespace zimra
