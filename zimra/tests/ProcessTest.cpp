// Programs started through the process service: arguments arrive exactly as written (never through a
// shell), exit codes, termination, priorities, the finished event, and a child talking over named pipes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "zimra/CDataInStream.h"
#include "zimra/CDataOutStream.h"
#include "zimra/CError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CFinishedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IPipeManager.h"
#include "zimra/IProcessManager.h"
#include "zimra/posix/CProcess.h"
#include "zimra/posix/CProcessFactory.h"

using namespace zimra;
using posix::CProcess;
using valuetest::str;
using valuetest::utf8;

namespace {

P<IURI> uriOf(const std::string& path) { return CGlobalObjFactory::get<IPathes>()->pathToURI(str(path)); }

P<IProcess> start(const std::string& arguments, const std::string& folder = "", int32_t priority = 0) {
    P<IURI> program = uriOf(ZIMRA_TEST_CHILD);
    P<IURI> where = folder.empty() ? nullptr : uriOf(folder);
    return CGlobalObjFactory::get<IProcessManager>()->createProcess(*program, str(arguments),
                                                                    PFrail<IURI>(where.get(), false), nullptr, priority);
}

bool waitForEnd(const P<IProcess>& process, int milliseconds = 10000) {
    for (int waited = 0; waited < milliseconds; waited += 5) {
        if (process->hasExited())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The way a Windows program's caller quotes one argument: the inverse of the command-line rules.
std::string quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos)
        return argument;
    std::string text = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            text.append(backslashes * 2 + 1, '\\');
            text += '"';
        } else {
            text.append(backslashes, '\\');
            text += c;
        }
        backslashes = 0;
    }
    text.append(backslashes * 2, '\\');
    return text + "\"";
}

std::vector<std::string> reportOf(const std::filesystem::path& file) {
    const std::string bytes = kiln::test::readText(file);
    std::vector<std::string> fields;
    size_t begin = 0;
    for (size_t end; (end = bytes.find('\0', begin)) != std::string::npos; begin = end + 1)
        fields.push_back(bytes.substr(begin, end - begin));
    return fields;
}

}  // namespace

TEST(CProcess, ArgumentsArriveExactlyAsWrittenAndNothingRunsThroughAShell) {
    const std::filesystem::path dir = kiln::test::makeTempDir("args");
    const std::filesystem::path report = dir / "report";
    setenv("KILN_CHILD_OUT", report.c_str(), 1);
    const std::filesystem::path witness = dir / "witness";
    const std::vector<std::string> arguments = {
        "plain",
        "two words",
        "quote\"inside",
        "\"quoted at both ends\"",
        "$HOME",
        "a;b",
        "; touch " + witness.string(),
        "$(touch " + witness.string() + ")",
        "`id`",
        "*",
        "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8E\xB5",
        "trailing\\",
        "back\\\\slashes\\\" and quote",
        "",
        "tab\there",
        "| > < &",
    };
    std::string text = "args";
    for (const std::string& argument : arguments)
        text += " " + quoted(argument);
    // A descriptor of ours that is not close-on-exec still stays out of the child.
    const int open = ::open(report.parent_path().c_str(), O_RDONLY);
    P<IProcess> process = start(text, dir.string());
    ::close(open);
    ASSERT_TRUE(waitForEnd(process));
    ASSERT_EQ(process->getExitCode(), 0);
    const std::vector<std::string> fields = reportOf(report);
    ASSERT_EQ(fields.size(), arguments.size() + 2);
    EXPECT_EQ(fields[0], dir.string());  // the working folder
    EXPECT_EQ(fields[1], "fds=0");       // nothing of ours inherited
    for (size_t i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(fields[i + 2], arguments[i]) << "argument " << i;
    EXPECT_FALSE(std::filesystem::exists(witness));
}

TEST(CProcess, SplitsArgumentTextByTheWindowsRules) {
    const struct {
        const char* text;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"\"", {""}},
        {"a\"b c\"d", {"ab cd"}},
        {"\\\\\\\"x", {"\\\"x"}},       // three backslashes and a quote: one backslash, a quote
        {"\\\\\"x y\"", {"\\x y"}},     // two backslashes and a quote: one backslash, quoting begins
        {"a\\b\\\\c", {"a\\b\\\\c"}},   // backslashes before anything else stay
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"open end", {"open end"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CProcess::splitArguments(test.text), test.arguments) << test.text;
}

TEST(CProcess, ExitCodesTheFinishedEventAndTheObjectOutlivingItsCallers) {
    std::atomic<int> fired{0};
    std::atomic<int32_t> codeSeen{-2};
    {
        P<IProcess> process = start("exit 7");
        process->finished.add([&](IProcess& ended) {
            codeSeen = ended.getExitCode();
            ++fired;
        });
        EXPECT_GT(process->getProcessId(), 0);
        // The caller lets go at once; the end is still told.
    }
    for (int i = 0; i < 2000 && fired == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(codeSeen, 7);

    P<IProcess> sleeper = start("sleep 20000");
    EXPECT_EQ(sleeper->getExitCode(), -1);
    EXPECT_FALSE(sleeper->hasExited());
    EXPECT_EQ(sleeper->terminate(10000), 0);
    EXPECT_TRUE(sleeper->hasExited());
    EXPECT_EQ(sleeper->getExitCode(), 128 + 9);
    EXPECT_EQ(sleeper->terminate(0), 0);  // ended already: no error
}

TEST(CProcess, PrioritiesReadBackAsTheirLevels) {
    P<IProcess> process = start("sleep 20000", "", -10);
    EXPECT_EQ(process->getPriority(), -10);
    EXPECT_TRUE(process->setPriority(-20));
    EXPECT_EQ(process->getPriority(), -20);
    // A nice value only grows for other users: normal again needs the privilege root has.
    if (::geteuid() == 0) {
        EXPECT_TRUE(process->setPriority(15));
        EXPECT_EQ(process->getPriority(), 0);
    }
    process->terminate(10000);
    EXPECT_FALSE(process->setPriority(0));
    try {
        process->getPriority();
        FAIL() << "an ended program has a priority";
    } catch (const CError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "getProcessPriority failed. Maybe the process isn't running anymore?");
        EXPECT_EQ(utf8(error.getDescription()), "CProcess");
    }
    for (int level : {-20, -10, 0, 10, 20, 30})
        EXPECT_EQ(CProcess::levelOfNice(CProcess::niceOf(level)), level);
    EXPECT_EQ(CProcess::niceOf(15), 0);
}

TEST(CProcessFactory, RefusesOtherSchemesAndReportsProgramsThatCannotStart) {
    P<posix::CProcessFactory> factory = create<posix::CProcessFactory>();
    P<CURI> web = create<CURI>(str("http://127.0.0.1/program"));
    EXPECT_FALSE(factory->tryCreateProcess(*web, str(""), PFrail<IURI>(), nullptr, 0));
    EXPECT_THROW(factory->createProcess(*web, str(""), PFrail<IURI>(), nullptr, 0), CURITypeNotSupportedError);

    const std::filesystem::path dir = kiln::test::makeTempDir("programs");
    P<IURI> missing = uriOf((dir / "missing").string());
    EXPECT_THROW(factory->createProcess(*missing, str(""), PFrail<IURI>(), nullptr, 0), CFileNotFoundError);

    const std::filesystem::path notProgram = dir / "not a program";
    kiln::test::writeText(notProgram, "just text\n");
    ::chmod(notProgram.c_str(), 0644);
    try {
        factory->createProcess(*uriOf(notProgram.string()), str(""), PFrail<IURI>(), nullptr, 0);
        FAIL() << "a file without execute rights started";
    } catch (const CFileNotFoundError&) {
        FAIL() << "an existing file was reported missing";
    } catch (const CError& error) {
        const std::string message = utf8(error.getMessage());
        EXPECT_EQ(message.rfind("Error executing file '" + notProgram.string() + "': '", 0), 0u) << message;
        EXPECT_EQ(message.find("%ERRORDESC%"), std::string::npos);
    }
}

TEST(CProcess, AChildTalksToOurPipeServerBothWays) {
    const std::string name = "child-echo-" + std::to_string(::getpid());
    P<IPipeServer> server = CGlobalObjFactory::get<IPipeManager>()->createServer(str(name));
    server->setTimeout(50);
    server->start();
    P<IProcess> child = start("echo " + name);
    ASSERT_TRUE(server->getClientConnectedSignal()->wait(10000));
    P<IPipeClient> client = server->getClient(0);
    client->setUserObject(client.get());
    P<CDataOutStream> out = create<CDataOutStream>(client->getOutStream().get());
    P<CDataInStream> in = create<CDataInStream>(client->getInStream().get());
    for (const char* text : {"hello", "second message", "gr\xC3\xBC\xC3\x9F" "e"}) {
        out->writeString(str(text));
        std::string expected = text;
        for (char& c : expected)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        EXPECT_EQ(utf8(in->readString()), expected);
    }
    out->writeString(str("bye"));
    ASSERT_TRUE(waitForEnd(child));
    EXPECT_EQ(child->getExitCode(), 0);
    ASSERT_TRUE(server->getClientDisconnectedSignal()->wait(5000));
    EXPECT_EQ(server->getConnectionCount(), 0);
    server->stop();
}

TEST(CProcess, AChildServerThatDiesMidMessageEndsOurRead) {
    const std::string name = "child-server-" + std::to_string(::getpid());
    P<IProcess> child = start("serve-big " + name);
    P<IPipeClient> client = CGlobalObjFactory::get<IPipeManager>()->createClient(str(name));
    bool connected = false;
    for (int i = 0; i < 2000 && !connected && !child->hasExited(); ++i) {
        connected = client->connect();
        if (!connected)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(connected);
    std::vector<char> part(1000);
    ASSERT_TRUE(client->read(part.data(), 1000));
    EXPECT_EQ(part[999], 'x');
    EXPECT_EQ(child->terminate(10000), 0);
    std::vector<char> rest((4 << 20) - 1000);
    EXPECT_THROW(client->read(rest.data(), static_cast<int32_t>(rest.size())), CFinishedError);
}

TEST(CProcess, OurPipeServerRefusesAChildOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the child takes another user's id";
    const std::string name = "child-stranger-" + std::to_string(::getpid());
    P<IPipeServer> server = CGlobalObjFactory::get<IPipeManager>()->createServer(str(name));
    server->setTimeout(50);
    server->start();
    const std::filesystem::path path = utf8(server->getPipePath());
    ::chmod(path.parent_path().c_str(), 0711);
    ::chmod(path.c_str(), 0666);
    P<IProcess> child = start("stranger " + path.parent_path().string() + " " + path.filename().string());
    ASSERT_TRUE(waitForEnd(child));
    ::chmod(path.parent_path().c_str(), 0700);
    EXPECT_EQ(child->getExitCode(), 0);  // the server hung up without a word
    EXPECT_EQ(server->getConnectionCount(), 0);
    EXPECT_FALSE(server->getClientConnectedSignal()->isSet());
    server->stop();
}

TEST(CProcess, TheKeepAwakeLockEndsWithAProgramThatIsKilled) {
    // A stand-in for systemd-inhibit that tells its process id and runs the held command in its place.
    const std::filesystem::path bin = kiln::test::makeTempDir("bin");
    const std::filesystem::path pidFile = bin / "inhibitor.pid";
    kiln::test::writeText(bin / "systemd-inhibit", "#!/bin/sh\necho $$ > \"" + pidFile.string() +
                                                       ".new\"\nmv \"" + pidFile.string() + ".new\" \"" +
                                                       pidFile.string() + "\"\nshift 4\nexec \"$@\"\n");
    ::chmod((bin / "systemd-inhibit").c_str(), 0755);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    P<IProcess> program = start("keep-awake");
    setenv("PATH", path.c_str(), 1);
    for (int i = 0; i < 2000 && !std::filesystem::exists(pidFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(std::filesystem::exists(pidFile));
    const pid_t held = std::stoi(kiln::test::readText(pidFile));
    const auto running = [held] {
        std::ifstream stat("/proc/" + std::to_string(held) + "/stat");
        std::string pid, name, state;
        return stat >> pid >> name >> state && state != "Z";
    };
    EXPECT_TRUE(running());
    EXPECT_EQ(program->terminate(10000), 0);
    for (int i = 0; i < 1000 && running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(running()) << "the keep-awake lock outlived its program";
}
