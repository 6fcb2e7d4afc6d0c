// The program the framework's process and pipe tests start: it reports what it was given, exits or sleeps
// as told, and talks over the framework's named pipes as a client or a server.
#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "zimra/CDataInStream.h"
#include "zimra/CDataOutStream.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/IPipeManager.h"
#include "zimra/ISystem.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

// Writes the working folder, the number of inherited descriptors above the standard three and every
// argument, each ended by a zero byte, to the file KILN_CHILD_OUT names.
int reportArguments(int argc, char** argv) {
    const char* out = std::getenv("KILN_CHILD_OUT");
    if (!out)
        return 2;
    std::string report;
    char cwd[4096] = {};
    report += ::getcwd(cwd, sizeof cwd) ? cwd : "?";
    report += '\0';
    int inherited = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(fds);
        while (dirent* entry = ::readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != own)
                ++inherited;
        }
        ::closedir(fds);
    }
    report += "fds=" + std::to_string(inherited);
    report += '\0';
    for (int i = 2; i < argc; ++i) {
        report += argv[i];
        report += '\0';
    }
    FILE* file = std::fopen(out, "wb");
    if (!file)
        return 3;
    std::fwrite(report.data(), 1, report.size(), file);
    std::fclose(file);
    return 0;
}

// Answers every text it is sent with the text in upper case, until "bye".
int echo(const char* name) {
    P<IPipeClient> client = CGlobalObjFactory::get<IPipeManager>()->createClient(fromUTF8(name));
    if (!client->connect())
        return 4;
    P<CDataInStream> in = create<CDataInStream>(client->getInStream().get());
    P<CDataOutStream> out = create<CDataOutStream>(client->getOutStream().get());
    for (;;) {
        const String request = in->readString();
        std::string bytes;
        const String utf8 = toUTF8Encoded(request);
        bytes.assign(reinterpret_cast<const char*>(utf8->getData()), static_cast<size_t>(utf8->getByteLength()));
        if (bytes == "bye")
            return 0;
        for (char& c : bytes)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        out->writeString(fromUTF8(bytes));
    }
}

// Serves one client and sends it a message far larger than the pipe holds; the test kills it meanwhile.
int serveBig(const char* name) {
    P<IPipeServer> server = CGlobalObjFactory::get<IPipeManager>()->createServer(fromUTF8(name));
    P<IPipeClient> client = server->waitForClient(nullptr);
    if (!client)
        return 5;
    std::vector<char> big(4 << 20, 'x');
    client->write(big.data(), static_cast<int32_t>(big.size()));
    return 0;
}

// As another user, reaches the socket file through the folder it starts in: a server must hang up on it.
int connectAsStranger(const char* folder, const char* file) {
    if (::chdir(folder) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
        return 6;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, file, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return 7;
    const char hello[] = {1, 0, 0, 0, 'h'};
    ::send(fd, hello, sizeof hello, MSG_NOSIGNAL);
    // The hang-up reads as the end, or as a reset when it came after our bytes arrived.
    char byte;
    const ssize_t got = ::recv(fd, &byte, 1, 0);
    return got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 8;
}

// Asks to keep the machine awake and waits to be killed.
int keepAwake() {
    if (!CGlobalObjFactory::get<ISystem>()->setExecutionState(2 | 8))
        return 10;
    std::this_thread::sleep_for(std::chrono::seconds(60));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 1;
    const std::string mode = argv[1];
    try {
        if (mode == "args")
            return reportArguments(argc, argv);
        if (mode == "exit" && argc > 2)
            return std::atoi(argv[2]);
        if (mode == "sleep" && argc > 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
            return 0;
        }
        if (mode == "echo" && argc > 2)
            return echo(argv[2]);
        if (mode == "serve-big" && argc > 2)
            return serveBig(argv[2]);
        if (mode == "keep-awake")
            return keepAwake();
        if (mode == "stranger" && argc > 3)
            return connectAsStranger(argv[2], argv[3]);
    } catch (const CException& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 9;
    }
    return 1;
}
