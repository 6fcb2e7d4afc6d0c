// The system service of this platform: its construction, the work step and work loop of the system's
// thread, the sub-system registry, and the operating system from uname and os-release.
#include "zimra/posix/CSystem.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CNoSuchObjectError.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CThreadImpl.h"

namespace zimra::posix {

// ---------------------------------------------------------------------------------------------------------
// Construction and destruction

namespace {

// The program file as a "file" URI; the empty URI when /proc does not tell.
P<CURI> readExecutableURI() {
    std::string buffer(1000, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return create<CURI>();
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const String path = fromUTF8(buffer.c_str(), static_cast<int32_t>(buffer.size()));
    return create<CURI>(String("file"), path, String(""), String(), String(), String(), String());
}

// Unlocks on the way out of a scope whose lock was taken by hand, and only if it is still held.
class CLockHolder {
public:
    explicit CLockHolder(IMutex* mutex) : mutex(mutex) { mutex->lock(); }
    ~CLockHolder() {
        if (held)
            mutex->unlock();
    }
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;
    void lock() {
        mutex->lock();
        held = true;
    }
    void unlock() {
        held = false;
        mutex->unlock();
    }

private:
    IMutex* mutex;
    bool held = true;
};

}  // namespace

CSystem::CSystem()
    : m_lock(createMutex()),
      loop(CEventLoop::forCurrentThread()),
      intervalSource(create<CWorkerManager>()),
      subSystems(create<CPartitionedBucket>()),
      lineSeparator("\r\n") {
    startTimerLocked();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    executableURI = readExecutableURI();
}

CSystem::~CSystem() {
    {
        CScopedLock lock(m_lock);
        stopTimerLocked();
        endInhibitorLocked();
        while (getWorkerCount() > 0) {
            const P<IWorker> worker(getWorkerAt(0));
            removeWorker(worker.get());
        }
    }
    afterWorkDelegates.clear();
    actions.clear();
}

// ---------------------------------------------------------------------------------------------------------
// The timer of the work step

int32_t CSystem::timerPeriodFor(int32_t interval) {
    if (interval == 0)
        return 100;
    return interval < 20 ? 20 : interval;
}

void CSystem::startTimerLocked() {
    if (timerId != 0)
        return;
    // The tick finds the system through the loop's timer, which the destructor removes first.
    timerId = loop->addTimer(timerPeriodFor(CWorkerManager::getInterval()), [this] { work(); });
}

void CSystem::stopTimerLocked() {
    if (timerId == 0)
        return;
    loop->removeTimer(timerId);
    timerId = 0;
}

void CSystem::setTimerEnabled(bool enabled) {
    CScopedLock lock(m_lock);
    stopTimerLocked();
    timerEnabled = enabled;
    if (enabled)
        startTimerLocked();
}

void CSystem::recomputeInterval() {
    CScopedLock lock(m_lock);
    CWorkerManager::recomputeInterval();
    if (timerId != 0)
        loop->setTimerPeriod(timerId, timerPeriodFor(CWorkerManager::getInterval()));
}

// ---------------------------------------------------------------------------------------------------------
// Workers

int32_t CSystem::getInterval() {
    CScopedLock lock(m_lock);
    return intervalSource->getInterval();
}

void CSystem::attachManager(IWorkerManager* manager) {
    CScopedLock lock(m_lock);
    intervalSource->attachManager(manager);
}

void CSystem::detachManager(IWorkerManager* manager) {
    CScopedLock lock(m_lock);
    intervalSource->detachManager(manager);
}

void CSystem::addWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::addWorker(worker);
}

void CSystem::addOwnedWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::addOwnedWorker(worker);
}

void CSystem::removeWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    const P<IWorker> keep(worker);
    CWorkerManager::removeWorker(worker);
}

void CSystem::updateInterval(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::updateInterval(worker);
}

// ---------------------------------------------------------------------------------------------------------
// The work step and the work loop

void CSystem::handleMessage(const CEventLoop::Message& message) {
    if (message.quit)
        requestExit();
    CEventLoop::dispatch(message);
}

int32_t CSystem::pumpMessages() {
    // Only the system's thread sees its messages, as a thread sees only its own message queue.
    if (!loop->isOwnerThread())
        return 0;
    int32_t count = 0;
    CEventLoop::Message message;
    while (loop->peek(message)) {
        handleMessage(message);
        ++count;
    }
    return count;
}

void CSystem::work() {
    CLockHolder lock(m_lock.get());
    // Newest first; a worker may add or remove workers, positions beyond the shortened list are skipped.
    for (size_t i = getWorkerCount(); i-- > 0;) {
        if (i >= getWorkerCount())
            continue;
        const P<IWorker> worker(getWorkerAt(i));
        lock.unlock();
        if (worker)
            worker->work();
        lock.lock();
    }
    lock.unlock();

    int32_t count = pumpMessages();

    lock.lock();
    while (!actions.empty()) {
        const P<IAction> action = actions.front();
        actions.erase(actions.begin());
        lock.unlock();
        if (action)
            action->run();
        ++count;
        lock.lock();
    }
    if (count > 0)
        afterWorkDelegates.call();
}

void CSystem::run() {
    CLockHolder lock(m_lock.get());
    while (!exitRequested) {
        const bool idlePhase = !afterWorkDelegates.isEmpty() || !workLoopListeners.isEmpty();
        lock.unlock();
        bool dispatched = false;
        CEventLoop::Message message;
        if (idlePhase) {
            if (loop->peek(message)) {
                handleMessage(message);
                dispatched = true;
            } else {
                lock.lock();
                afterWorkDelegates.call();
                P<IFrailEnum> listeners = workLoopListeners.createEnum();
                while (listeners->hasMoreElements()) {
                    const P<IWorkLoopListener> listener(
                        TFrailArray<IWorkLoopListener>::getListener(listeners->next()));
                    if (listener)
                        listener->onWorkLoopIdle();
                }
                lock.unlock();
            }
        }
        if (!dispatched) {
            loop->wait(message);
            handleMessage(message);
        }
        lock.lock();
    }
}

void CSystem::waitAndDispatchMessage() {
    CEventLoop::Message message;
    loop->wait(message);
    handleMessage(message);
}

bool CSystem::dispatchPendingMessage() {
    CEventLoop::Message message;
    if (!loop->peek(message))
        return false;
    handleMessage(message);
    return true;
}

void CSystem::queueAction(const P<IAction>& action) {
    CScopedLock lock(m_lock);
    actions.push_back(action);
}

void CSystem::requestExit() {
    CScopedLock lock(m_lock);
    exitRequested.exchange(true);
    // Wakes a wait of the work loop; without the timer there is nothing that would deliver it.
    if (timerId != 0)
        loop->post(nullptr);
}

bool CSystem::isExitRequested() {
    CScopedLock lock(m_lock);
    return exitRequested;
}

void CSystem::addWorkLoopListener(IWorkLoopListener* listener) {
    CScopedLock lock(m_lock);
    workLoopListeners.add(listener, false);
}

void CSystem::addOwnedWorkLoopListener(IWorkLoopListener* listener) {
    CScopedLock lock(m_lock);
    workLoopListeners.add(listener, true);
}

bool CSystem::removeWorkLoopListener(IWorkLoopListener* listener) {
    CScopedLock lock(m_lock);
    return workLoopListeners.remove(listener);
}

CDelegateList& CSystem::getAfterWorkDelegates() { return afterWorkDelegates; }

// ---------------------------------------------------------------------------------------------------------
// Sub systems, user state and the process

void CSystem::registerSubSystem(const String& type, const P<IBase>& object) {
    CScopedLock lock(m_lock);
    subSystems->add(type, object);
}

bool CSystem::unregisterSubSystem(const String& type, const IBase* object) {
    CScopedLock lock(m_lock);
    return subSystems->remove(type, object);
}

P<IBase> CSystem::getSubSystem(const String& type) {
    CScopedLock lock(m_lock);
    P<IBase> found = findSubSystem(type);
    if (!found)
        throw CNoSuchObjectError(String("No sub system of type ") + type + String(" was found."));
    return found;
}

P<IBase> CSystem::findSubSystem(const String& type) {
    CScopedLock lock(m_lock);
    P<IEnum> objects = subSystems->getEnum(type);
    if (objects && objects->hasMoreElements())
        return objects->next();
    return P<IBase>();
}

P<IEnum> CSystem::getSubSystems(const String& type) {
    CScopedLock lock(m_lock);
    return subSystems->getEnum(type);
}

void CSystem::setUserState(int32_t state) {
    CScopedLock lock(m_lock);
    userState = state;
}

int32_t CSystem::getUserState() {
    CScopedLock lock(m_lock);
    return userState;
}

uint32_t CSystem::getProcessId() { return static_cast<uint32_t>(getpid()); }

P<CURI> CSystem::getExecutableURI() { return create<CURI>(*executableURI); }

String CSystem::getLineSeparator() { return lineSeparator; }

P<IThread> CSystem::createThread(const P<IRunnable>& runnable) { return create<CThreadImpl>(runnable); }

// ---------------------------------------------------------------------------------------------------------
// The operating system

P<COSVersionInfo> CSystem::getOSVersion() { return getOSVersionInfo(); }


namespace {

// os-release files are a few hundred bytes; a larger one is not read further.
constexpr std::streamsize kMaxOSReleaseBytes = 64 * 1024;

std::string readOSRelease() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::string text(static_cast<size_t>(kMaxOSReleaseBytes), '\0');
        in.read(text.data(), kMaxOSReleaseBytes);
        text.resize(static_cast<size_t>(in.gcount()));
        return text;
    }
    return std::string();
}

// The leading decimal number of text at `at`, moving `at` past it; 0 without digits. Very long digit runs
// stop counting rather than overflow.
int32_t leadingNumber(const std::string& text, size_t& at) {
    int32_t value = 0;
    int digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (++digits <= 9)
            value = value * 10 + (text[at] - '0');
    }
    return value;
}

bool is64Bit(const std::string& machine) {
    return machine.find("64") != std::string::npos || machine == "s390x";
}

bool is32Bit(const std::string& machine) {
    const bool x86 = machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0;
    return x86 || machine.rfind("arm", 0) == 0;
}

}  // namespace

std::string CSystem::osReleaseValue(const std::string& osRelease, const std::string& name) {
    size_t lineStart = 0;
    while (lineStart < osRelease.size()) {
        size_t lineEnd = osRelease.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = osRelease.size();
        size_t at = osRelease.find_first_not_of(" \t", lineStart);
        if (at < lineEnd && osRelease.compare(at, name.size(), name) == 0 && at + name.size() < lineEnd &&
            osRelease[at + name.size()] == '=') {
            at += name.size() + 1;
            std::string value;
            char quote = 0;
            if (at < lineEnd && (osRelease[at] == '"' || osRelease[at] == '\'')) {
                quote = osRelease[at];
                ++at;
            }
            for (; at < lineEnd; ++at) {
                const char c = osRelease[at];
                if (quote && c == quote)
                    break;
                if (c == '\\' && quote != '\'' && at + 1 < lineEnd) {
                    value += osRelease[++at];
                    continue;
                }
                if (c == '\r' && at + 1 == lineEnd)
                    break;
                value += c;
            }
            return value;
        }
        lineStart = lineEnd + 1;
    }
    return std::string();
}

uint16_t CSystem::machineCodeOf(const std::string& machine) {
    if (machine == "x86_64" || machine == "amd64")
        return CHostSystemInfo::kMachineX64;
    if (machine == "aarch64" || machine == "arm64")
        return CHostSystemInfo::kMachineARM64;
    return CHostSystemInfo::kMachineUnknown;
}

P<COSVersionInfo> CSystem::makeOSVersionInfo(const OSFacts& facts) {
    size_t at = 0;
    const int32_t major = leadingNumber(facts.release, at);
    int32_t minor = 0;
    int32_t patch = 0;
    if (at < facts.release.size() && facts.release[at] == '.') {
        minor = leadingNumber(facts.release, ++at);
        if (at < facts.release.size() && facts.release[at] == '.')
            patch = leadingNumber(facts.release, ++at);
    }

    std::string name = osReleaseValue(facts.osRelease, "PRETTY_NAME");
    if (name.empty()) {
        name = osReleaseValue(facts.osRelease, "NAME");
        const std::string version = osReleaseValue(facts.osRelease, "VERSION");
        if (!name.empty() && !version.empty())
            name += " " + version;
    }
    if (name.empty())
        name = "Linux";
    if (!facts.release.empty())
        name += " (kernel " + facts.release + ")";
    if (is64Bit(facts.machine))
        name += ", 64-bit";
    else if (is32Bit(facts.machine))
        name += ", 32-bit";
    if (machineCodeOf(facts.machine) == CHostSystemInfo::kMachineARM64)
        name += " on ARM64";
    return create<COSVersionInfo>(fromUTF8(name.c_str(), static_cast<int32_t>(name.size())), major, minor, 0, patch);
}

P<COSVersionInfo> CSystem::getOSVersionInfo() {
    utsname names{};
    if (uname(&names) != 0)
        throw CException(String("Failed to get the version of of the operating system"), String());
    return makeOSVersionInfo(OSFacts{names.release, names.machine, readOSRelease()});
}

P<CHostSystemInfo> CSystem::getHostSystemInfo() {
    utsname names{};
    return create<CHostSystemInfo>(uname(&names) == 0 ? machineCodeOf(names.machine)
                                                       : CHostSystemInfo::kMachineUnknown);
}

}  // namespace zimra::posix

namespace zimra {

template <>
P<ISystem>& createSingleton<ISystem>(P<ISystem>& out) {
    out = create<posix::CSystem>();
    return out;
}

}  // namespace zimra
