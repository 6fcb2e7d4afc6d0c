// A program started by this platform: posix_spawn with an argument vector, never through a shell.
#include "zimra/posix/CProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "zimra/CError.h"
#include "zimra/MessageText.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/Win32Errors.h"

extern char** environ;

namespace zimra::posix {

namespace process {

constexpr int32_t kWaitTimedOut = 258;

int openDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

bool sendKill(int descriptor, pid_t pid) {
#ifdef SYS_pidfd_send_signal
    if (descriptor >= 0)
        return ::syscall(SYS_pidfd_send_signal, descriptor, SIGKILL, nullptr, 0) == 0;
#endif
    (void)descriptor;
    return ::kill(pid, SIGKILL) == 0;
}

// posix_spawn's attribute and file-action records, given back on every path.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace process

std::vector<std::string> CProcess::splitArguments(const std::string& text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            size_t backslashes = 0;
            while (i < text.size() && text[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                current.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(backslashes, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

int CProcess::niceOf(int32_t level) {
    switch (level) {
    case -20: return 19;
    case -10: return 10;
    case 10: return -5;
    case 20: return -10;
    case 30: return -20;
    default: return 0;
    }
}

int32_t CProcess::levelOfNice(int nice) {
    if (nice >= 15)
        return -20;
    if (nice >= 5)
        return -10;
    if (nice >= -2)
        return 0;
    if (nice >= -7)
        return 10;
    if (nice >= -15)
        return 20;
    return 30;
}

CProcess::CProcess(const std::string& program, const String& arguments, const std::string& workingFolder,
                   int32_t priority) {
    std::vector<std::string> argv{program};
    for (std::string& argument : splitArguments(detail::utf8Of(arguments)))
        argv.push_back(std::move(argument));
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    process::SpawnSetup setup;
    // The child starts with default signal handling and no signal blocked, and inherits nothing of ours
    // beyond the three standard streams.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());

    const int error = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, pointers.data(), environ);
    if (error != 0) {
        pid = -1;
        const String message = detail::replaceAll(fromUTF8("Error executing file '" + program + "': '%ERRORDESC%'."),
                                                  "%ERRORDESC%", getErrorText(win32ErrorOf(error)));
        throwErrno(error, message);
    }
    pidDescriptor = process::openDescriptor(pid);
    if (niceOf(priority) != 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), niceOf(priority));
    // The watcher's reference keeps the object until the end has been told.
    P<CProcess> self(this);
    std::thread([self] { self->watch(); }).detach();
}

CProcess::~CProcess() {
    if (pidDescriptor >= 0)
        ::close(pidDescriptor);
}

void CProcess::watch() {
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    int32_t code = 0;
    if (reaped == pid && WIFEXITED(status))
        code = WEXITSTATUS(status);
    else if (reaped == pid && WIFSIGNALED(status))
        code = 128 + WTERMSIG(status);
    {
        std::lock_guard<std::mutex> lock(mutex);
        exited = true;
        exitCode = code;
        ended.notify_all();
    }
    finished.fire(*this);
}

int32_t CProcess::getProcessId() { return pid; }

bool CProcess::hasExited() {
    std::lock_guard<std::mutex> lock(mutex);
    return exited;
}

int32_t CProcess::getExitCode() {
    std::lock_guard<std::mutex> lock(mutex);
    return exited ? exitCode : -1;
}

int32_t CProcess::terminate(int32_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex);
    // A program that has ended already needs no ending.
    if (exited)
        return 0;
    if (!process::sendKill(pidDescriptor, pid) && errno != ESRCH)
        throwErrno(errno, String("Error terminating process"));
    const auto hasEnded = [this] { return exited; };
    if (milliseconds < 0)
        ended.wait(lock, hasEnded);
    else if (!ended.wait_for(lock, std::chrono::milliseconds(milliseconds), hasEnded))
        return process::kWaitTimedOut;
    return 0;
}

bool CProcess::setPriority(int32_t level) {
    std::lock_guard<std::mutex> lock(mutex);
    if (exited)
        return false;
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), niceOf(level)) == 0;
}

int32_t CProcess::getPriority() {
    std::lock_guard<std::mutex> lock(mutex);
    errno = 0;
    const int nice = exited ? -1 : ::getpriority(PRIO_PROCESS, static_cast<id_t>(pid));
    if (exited || (nice == -1 && errno != 0))
        throw CError(String("getProcessPriority failed. Maybe the process isn't running anymore?"), String("CProcess"));
    return levelOfNice(nice);
}

}  // namespace zimra::posix
