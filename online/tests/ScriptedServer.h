// A local HTTP(S) server on 127.0.0.1 with scripted answers, started by a test and ended with it; and the
// self-signed certificate it presents.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"

namespace onlinetest {

struct Answer {
    int status = 200;
    std::string body;
    double delay = 0;
};

// A certificate for 127.0.0.1 made now, with its key.
struct TestCertificate {
    std::filesystem::path cert, key;
    static TestCertificate make(const std::filesystem::path& dir) {
        TestCertificate made{dir / "cert.pem", dir / "key.pem"};
        kiln::test::ToolResult r = kiln::test::runTool(
            {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", made.key.string(), "-out", made.cert.string(), "-days", "1", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!r.ok())
            throw std::runtime_error("openssl could not make a certificate: " + r.err);
        return made;
    }
};

class ScriptedServer {
public:
    ScriptedServer(const std::vector<Answer>& answers, const TestCertificate* certificate) {
        dir = kiln::test::makeTempDir("server");
        std::ostringstream json;
        json << "[";
        for (std::size_t i = 0; i < answers.size(); ++i) {
            json << (i ? "," : "") << "{\"status\":" << answers[i].status << ",\"delay\":" << answers[i].delay
                 << ",\"body\":\"";
            for (char c : answers[i].body) {
                if (c == '"' || c == '\\')
                    json << '\\';
                if (c == '\n')
                    json << "\\n";
                else
                    json << c;
            }
            json << "\"}";
        }
        json << "]";
        std::ofstream(dir / "answers.json") << json.str();
        std::vector<std::string> args = {"python3", KILN_SOURCE_DIR "/online/tests/data/scripted_http_server.py",
                                         (dir / "answers.json").string(), (dir / "log.jsonl").string()};
        if (certificate) {
            args.push_back(certificate->cert.string());
            args.push_back(certificate->key.string());
        }
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe");
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        FILE* out = ::fdopen(fds[0], "r");
        if (!out || std::fscanf(out, "%d", &port) != 1)
            port = 0;
        if (out)
            std::fclose(out);
        if (port == 0)
            throw std::runtime_error("the scripted server did not start");
    }
    ~ScriptedServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int getPort() const { return port; }
    std::string url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }
    // One JSON line per request received: path, body and content type.
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        std::ifstream in(dir / "log.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path dir;
    pid_t pid = -1;
    int port = 0;
};

}  // namespace onlinetest
