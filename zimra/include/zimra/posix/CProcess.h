// A program started by this platform: posix_spawn with an argument vector, never through a shell.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IProcess.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/String.h"

namespace zimra::posix {

// A thread of its own waits for the program's end, reaps it and fires `finished`; it holds a reference to
// the object until then. The program is signalled through a process descriptor, so a signal can never
// reach another process that took over an old process id.
class CProcess : public CObject, public virtual IProcess {
public:
    // Starts the program at its local path; the argument text is split into separate arguments by the
    // Windows command-line rules the callers wrote it for. CFileNotFoundError for a missing program, CError
    // "Error executing file '<path>': '<reason>'." for any other failure.
    CProcess(const std::string& program, const String& arguments, const std::string& workingFolder,
             int32_t priority);
    ~CProcess() override;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    int32_t getProcessId() override;
    bool hasExited() override;
    int32_t getExitCode() override;
    int32_t terminate(int32_t milliseconds) override;
    bool setPriority(int32_t level) override;
    int32_t getPriority() override;

    // Splits a command-line text as Windows programs parse theirs: blanks and tabs separate arguments;
    // double quotes group (and "" inside quotes is one quote); 2n backslashes before a quote are n
    // backslashes and the quote counts, 2n+1 are n backslashes and a literal quote; other backslashes stay.
    static std::vector<std::string> splitArguments(const std::string& text);
    // The nice value of a priority level, and the level a nice value reads back as.
    static int niceOf(int32_t level);
    static int32_t levelOfNice(int nice);

private:
    void watch();

    pid_t pid = -1;
    int pidDescriptor = -1;
    std::mutex mutex;
    std::condition_variable ended;
    bool exited = false;
    int32_t exitCode = -1;
};

}  // namespace zimra::posix
