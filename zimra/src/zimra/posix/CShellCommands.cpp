// Opening files with the desktop's associated program and finding that program (xdg-open, xdg-mime).
#include "zimra/posix/CShellCommands.h"
#include "zimra/posix/CProcFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace zimra::posix {

namespace {

// Output beyond this is not read: the queries answer in one short line.
constexpr size_t kMaxOutput = 65536;

std::vector<char*> argvOf(const std::vector<std::string>& argv) {
    std::vector<char*> result;
    for (const std::string& arg : argv)
        result.push_back(const_cast<char*>(arg.c_str()));
    result.push_back(nullptr);
    return result;
}

// Starts the program with stdin and stderr on /dev/null and stdout on outFd (or /dev/null when -1).
bool spawn(const std::vector<std::string>& argv, int outFd, pid_t& pid) {
    if (argv.empty())
        return false;
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return false;
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = argvOf(argv);
    const int result = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    return result == 0;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> dataFolders() {
    std::vector<std::string> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && dataHome[0] == '/')
        folders.emplace_back(dataHome);
    else if (home && home[0] == '/')
        folders.push_back(std::string(home) + "/.local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs && dirs[0] ? dirs : "/usr/local/share/:/usr/share/");
    std::string folder;
    while (std::getline(list, folder, ':')) {
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(folder);
    }
    return folders;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string> CShellCommands::openCommand(const std::string& target) {
    return {"xdg-open", !target.empty() && target[0] == '-' ? "./" + target : target};
}

std::vector<std::string> CShellCommands::fileTypeCommand(const std::string& path) {
    return {"xdg-mime", "query", "filetype", !path.empty() && path[0] == '-' ? "./" + path : path};
}

std::vector<std::string> CShellCommands::defaultApplicationCommand(const std::string& mimeType) {
    return {"xdg-mime", "query", "default", mimeType};
}

bool CShellCommands::startDetached(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    if (!spawn(argv, -1, pid))
        return false;
    std::thread([pid] { waitFor(pid); }).detach();
    return true;
}

std::optional<std::string> CShellCommands::firstOutputLine(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    pid_t pid = 0;
    const bool started = spawn(argv, pipeFds[1], pid);
    ::close(pipeFds[1]);
    if (!started) {
        ::close(pipeFds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        if (output.size() < kMaxOutput)
            output.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipeFds[0]);
    if (waitFor(pid) != 0)
        return std::nullopt;
    return CProcFiles::trim(output.substr(0, output.find('\n')));
}

std::string CShellCommands::programOfDesktopEntryText(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        line = CProcFiles::trim(line);
        if (!line.empty() && line[0] == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.rfind("Exec", 0) != 0)
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos || CProcFiles::trim(line.substr(4, equals - 4)) != "")
            continue;
        const std::string value = CProcFiles::trim(line.substr(equals + 1));
        if (value.empty())
            return {};
        if (value[0] != '"')
            return value.substr(0, value.find_first_of(" \t"));
        std::string program;
        for (size_t i = 1; i < value.size(); ++i) {
            if (value[i] == '"')
                return program;
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            program += value[i];
        }
        return {};
    }
    return {};
}

std::string CShellCommands::findOnPath(const std::string& program) {
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return program[0] == '/' && isExecutableFile(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    std::istringstream list(path && path[0] ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(list, folder, ':')) {
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string candidate = folder + "/" + program;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

std::vector<std::string> CShellCommands::dataFolders() { return posix::dataFolders(); }

std::string CShellCommands::desktopEntryText(const std::string& desktopId) {
    // The id comes from another program's output: it must name a file in the folders, nothing beside them.
    if (desktopId.empty() || desktopId.find('/') != std::string::npos || desktopId[0] == '.')
        return {};
    for (const std::string& folder : posix::dataFolders()) {
        std::ifstream in(folder + "/applications/" + desktopId, std::ios::binary);
        if (!in)
            continue;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return {};
}

std::string CShellCommands::desktopEntryValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry && line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    }
    return {};
}

std::string CShellCommands::executableOfDesktopEntry(const std::string& desktopId) {
    const std::string text = desktopEntryText(desktopId);
    return text.empty() ? std::string() : findOnPath(programOfDesktopEntryText(text));
}

std::string CShellCommands::associatedExecutable(const std::string& path) {
    const std::optional<std::string> type = firstOutputLine(fileTypeCommand(path));
    if (!type || type->empty())
        return {};
    const std::optional<std::string> entry = firstOutputLine(defaultApplicationCommand(*type));
    if (!entry || entry->empty())
        return {};
    // Several defaults may be listed; the first is the one that opens the file.
    return executableOfDesktopEntry(entry->substr(0, entry->find(';')));
}

}  // namespace zimra::posix
