// Starts a checker program with posix_spawn (never a shell) and collects its output.
#include "testsupport/RunTool.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kiln::test {

std::filesystem::path findTool(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? std::filesystem::path(name) : std::filesystem::path();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // Debian keeps some checkers (isoinfo's friends, mkfs tools) in sbin.
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    for (const char* dir : {"/usr/sbin", "/sbin"}) {
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::string packageOfTool(const std::string& packageList, const std::string& name) {
    std::istringstream lines(packageList);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t hash = line.find('#');
        std::istringstream head(line.substr(0, hash));
        std::string package;
        if (!(head >> package))
            continue;
        if (package == name)
            return package;
        if (hash == std::string::npos)
            continue;
        std::string comment = line.substr(hash + 1);
        std::size_t at = comment.find("programs:");
        if (at == std::string::npos)
            continue;
        // "programs: a, b, c; what they check" -- the list ends at the first ';' or ':'.
        std::string list = comment.substr(at + 9);
        list = list.substr(0, list.find_first_of(";:"));
        std::istringstream items(list);
        std::string item;
        while (std::getline(items, item, ',')) {
            std::istringstream word(item);
            std::string program;
            if (word >> program && program == name)
                return package;
        }
    }
    return {};
}

std::string missingToolAdvice(const std::string& name) {
    std::ifstream file(std::string(KILN_SOURCE_DIR) + "/tools/debian-packages.txt");
    std::stringstream text;
    text << file.rdbuf();
    std::string package = packageOfTool(text.str(), name);
    if (package.empty())
        return "checker program '" + name + "' is missing, and no package in tools/debian-packages.txt "
               "declares it: add its Debian package there (\"package  # programs: " + name + "\")";
    return "checker program '" + name + "' is missing: install the Debian package " + package +
           " (as root: apt-get install " + package + ")";
}

std::set<std::string> findmntTargets() {
    const ToolResult findmnt = runTool({"findmnt", "-rn", "-o", "TARGET"});
    if (!findmnt.ok())
        throw std::runtime_error("findmnt failed: " + findmnt.err);
    std::set<std::string> targets;
    std::istringstream lines(findmnt.out);
    for (std::string line; std::getline(lines, line);) {
        // findmnt writes a blank as "\x20".
        for (std::size_t at; (at = line.find("\\x20")) != std::string::npos;)
            line.replace(at, 4, " ");
        targets.insert(line);
    }
    return targets;
}

namespace {
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (pipe2(fd, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    ~Pipe() { closeBoth(); }
    void close(int i) {
        if (fd[i] >= 0)
            ::close(fd[i]);
        fd[i] = -1;
    }
    void closeBoth() {
        close(0);
        close(1);
    }
};
}  // namespace

ToolResult runTool(const std::vector<std::string>& argv, const std::optional<std::string>& input,
                   const std::filesystem::path& workDir) {
    if (argv.empty())
        throw std::invalid_argument("runTool: empty argument list");
    std::filesystem::path program = findTool(argv[0]);
    if (program.empty())
        throw std::runtime_error("runTool: " + missingToolAdvice(argv[0]));

    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("runTool: cannot start " + argv[0] + ": " + std::strerror(rc));
    in.close(0);
    out.close(1);
    err.close(1);

    std::string pending = input.value_or(std::string());
    std::size_t written = 0;
    if (pending.empty())
        in.close(1);
    else
        fcntl(in.fd[1], F_SETFL, O_NONBLOCK);

    ToolResult result;
    // A SIGPIPE from a checker that stops reading early must not kill the test.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    char buffer[65536];
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        pollfd fds[3];
        int n = 0;
        int outIdx = -1, errIdx = -1, inIdx = -1;
        if (out.fd[0] >= 0) { fds[n] = {out.fd[0], POLLIN, 0}; outIdx = n++; }
        if (err.fd[0] >= 0) { fds[n] = {err.fd[0], POLLIN, 0}; errIdx = n++; }
        if (in.fd[1] >= 0) { fds[n] = {in.fd[1], POLLOUT, 0}; inIdx = n++; }
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        auto drain = [&](int idx, Pipe& p, std::string& sink) {
            if (idx < 0 || !(fds[idx].revents & (POLLIN | POLLHUP | POLLERR)))
                return;
            ssize_t got = read(p.fd[0], buffer, sizeof buffer);
            if (got > 0)
                sink.append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                p.close(0);
        };
        drain(outIdx, out, result.out);
        drain(errIdx, err, result.err);
        if (inIdx >= 0 && (fds[inIdx].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t put = write(in.fd[1], pending.data() + written, pending.size() - written);
            if (put > 0)
                written += static_cast<std::size_t>(put);
            if (put < 0 && errno != EAGAIN && errno != EINTR)
                in.close(1);
            if (written == pending.size())
                in.close(1);
        }
    }
    in.close(1);
    sigaction(SIGPIPE, &previous, nullptr);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    return result;
}

}  // namespace kiln::test
