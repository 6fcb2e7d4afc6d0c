// The log manager's dispatch to its sinks, and text-file logs writing real files.
#include <gtest/gtest.h>

#include <regex.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ManagerTestSupport.h"
#include "testsupport/TempHome.h"
#include "zimra/CError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CLogManager.h"
#include "zimra/CStreamError.h"
#include "zimra/CTextFileLog.h"

using namespace zimra;
using managertest::text;
using managertest::TextURI;
using managertest::utf8;

namespace {

// Remembers every entry and format it receives, tagged with its own name.
class RecordingLog : public CObject, public virtual ILog {
public:
    RecordingLog(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}

    void setFormat(const String& component, const String& format) override {
        journal.push_back(name + " format " + utf8(component) + " " + utf8(format));
    }
    void setLevel(int32_t newLevel) override { level = newLevel; }
    int32_t getLevel() override { return level; }
    void log(int32_t entryLevel, const String& component, const String& message, int64_t time) override {
        if (failing)
            throw CError(String("sink failed"), String());
        journal.push_back(name + " " + std::to_string(entryLevel) + " " + utf8(component) + " " + utf8(message) +
                          (time == kNow ? "" : " @" + std::to_string(time)));
    }

    bool failing = false;

private:
    std::string name;
    std::vector<std::string>& journal;
    int32_t level = 0;
};

struct ManagerWithSinks {
    std::vector<std::string> journal;
    P<CLogManager> manager = create<CLogManager>();
    P<RecordingLog> first = create<RecordingLog>("first", journal);
    P<RecordingLog> second = create<RecordingLog>("second", journal);
    P<RecordingLog> third = create<RecordingLog>("third", journal);

    void registerAll(const char* component) {
        manager->registerLog(String(component), first.get());
        manager->registerLog(String(component), second.get());
        manager->registerLog(String(component), third.get());
    }
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(CLogManager, ComponentSinksKeepTheFirstFirstAndGeneralSinksRunNewestFirst) {
    ManagerWithSinks sinks;
    sinks.registerAll("net");
    P<RecordingLog> generalA = create<RecordingLog>("generalA", sinks.journal);
    P<RecordingLog> generalB = create<RecordingLog>("generalB", sinks.journal);
    sinks.manager->registerLog(String(""), generalA.get());
    sinks.manager->registerLog(String(""), generalB.get());

    sinks.manager->warning(String("net"), String("timeout"));
    sinks.manager->info(String("disc"), String("other component"));
    sinks.manager->log(ILog::kError, String(""), String("no component"), 1234);

    EXPECT_EQ(sinks.journal, (Journal{"first 2 net timeout", "third 2 net timeout", "second 2 net timeout",
                                       "generalB 2 net timeout", "generalA 2 net timeout",
                                       "generalB 1 disc other component", "generalA 1 disc other component",
                                       "generalB 3  no component @1234", "generalA 3  no component @1234"}));
}

TEST(CLogManager, SinksForAllComponentsAreReachedNewestFirst) {
    ManagerWithSinks sinks;
    sinks.registerAll("");
    sinks.manager->error(String("x"), String("m"));
    EXPECT_EQ(sinks.journal, (Journal{"third 3 x m", "second 3 x m", "first 3 x m"}));
}

TEST(CLogManager, DropsEntriesBelowItsLevelWhichStartsAtInfo) {
    ManagerWithSinks sinks;
    sinks.manager->registerLog(String("c"), sinks.first.get());
    EXPECT_EQ(sinks.manager->getLevel(), ILog::kInfo);
    sinks.manager->debug(String("c"), String("hidden"));
    EXPECT_TRUE(sinks.journal.empty());

    sinks.manager->setLevel(ILog::kDebug);
    sinks.manager->debug(String("c"), String("shown"));
    sinks.manager->setLevel(ILog::kError);
    sinks.manager->warning(String("c"), String("hidden too"));
    EXPECT_EQ(sinks.journal, (Journal{"first 0 c shown"}));
}

TEST(CLogManager, UnregisteringRemovesOneRegistrationAndKeepsTheOthers) {
    ManagerWithSinks sinks;
    sinks.registerAll("c");
    sinks.manager->registerLog(String("c"), sinks.second.get());  // second twice: it gets entries twice

    sinks.manager->unregisterLog(String("c"), sinks.first.get());
    sinks.manager->info(String("c"), String("1"));
    EXPECT_EQ(sinks.journal, (Journal{"second 1 c 1", "third 1 c 1", "second 1 c 1"}));

    sinks.journal.clear();
    sinks.manager->unregisterLog(String("c"), sinks.second.get());
    sinks.manager->unregisterLog(String("c"), sinks.first.get());  // no longer registered: nothing happens
    sinks.manager->unregisterLog(String("unknown"), sinks.third.get());
    sinks.manager->info(String("c"), String("2"));
    EXPECT_EQ(sinks.journal, (Journal{"third 1 c 2", "second 1 c 2"}));

    // Removing the last sinks removes the component: the next one registered is its first again.
    sinks.journal.clear();
    sinks.manager->unregisterLog(String("c"), sinks.third.get());
    sinks.manager->unregisterLog(String("c"), sinks.second.get());
    sinks.manager->registerLog(String("c"), sinks.first.get());
    sinks.manager->registerLog(String("c"), sinks.third.get());
    sinks.manager->registerLog(String("c"), sinks.second.get());
    sinks.manager->info(String("c"), String("3"));
    EXPECT_EQ(sinks.journal, (Journal{"first 1 c 3", "second 1 c 3", "third 1 c 3"}));
}

TEST(CLogManager, HoldsItsSinksUntilUnregisteredOrDestroyed) {
    struct Tracked : RecordingLog {
        Tracked(Journal& journal, bool& gone) : RecordingLog("tracked", journal), gone(gone) {}
        ~Tracked() override { gone = true; }
        bool& gone;
    };
    Journal journal;
    bool gone = false;
    P<CLogManager> manager = create<CLogManager>();
    {
        P<Tracked> sink = create<Tracked>(journal, gone);
        manager->registerLog(String("a"), sink.get());
        manager->registerLog(String(""), sink.get());
    }
    EXPECT_FALSE(gone);
    manager->unregisterLog(String("a"), nullptr);
    EXPECT_FALSE(gone);
    manager.reset();
    EXPECT_TRUE(gone);

    gone = false;
    manager = create<CLogManager>();
    P<Tracked> sink = create<Tracked>(journal, gone);
    manager->registerLog(String("a"), sink.get());
    const Tracked* raw = sink.get();
    sink.reset();
    manager->unregisterLog(String("a"), raw);
    EXPECT_TRUE(gone);
}

TEST(CLogManager, PassesFormatsToTheComponentsSinksAndTheGeneralSinks) {
    ManagerWithSinks sinks;
    sinks.manager->registerLog(String("c"), sinks.first.get());
    sinks.manager->registerLog(String("d"), sinks.second.get());
    sinks.manager->registerLog(String(""), sinks.third.get());
    sinks.manager->setFormat(String("c"), String("%LOG%"));
    EXPECT_EQ(sinks.journal, (Journal{"first format c %LOG%", "third format c %LOG%"}));
}

TEST(CLogManager, ASinksErrorReachesTheCallerAndLaterSinksMissTheEntry) {
    ManagerWithSinks sinks;
    sinks.registerAll("c");
    sinks.third->failing = true;  // reached second, after first
    EXPECT_THROW(sinks.manager->info(String("c"), String("lost")), CError);
    EXPECT_EQ(sinks.journal, (Journal{"first 1 c lost"}));

    // The manager is usable from another thread afterwards: its mutex was released on the way out.
    sinks.third->failing = false;
    std::thread([&] { sinks.manager->info(String("c"), String("next")); }).join();
    EXPECT_EQ(sinks.journal.back(), "second 1 c next");
}

TEST(CLogManager, ASinkMayLogToTheManagerFromItsOwnThread) {
    class Echo : public CObject, public virtual ILog {
    public:
        explicit Echo(ILog& target) : target(target) {}
        void setFormat(const String&, const String&) override {}
        void setLevel(int32_t) override {}
        int32_t getLevel() override { return 0; }
        void log(int32_t, const String& component, const String& message, int64_t) override {
            if (utf8(component) == "outer")
                target.info(String("inner"), message);
        }

    private:
        ILog& target;
    };
    ManagerWithSinks sinks;
    P<Echo> echo = create<Echo>(*sinks.manager);
    sinks.manager->registerLog(String("outer"), echo.get());
    sinks.manager->registerLog(String("inner"), sinks.first.get());
    sinks.manager->info(String("outer"), String("relayed"));
    EXPECT_EQ(sinks.journal, (Journal{"first 1 inner relayed"}));
}

TEST(CLogManager, ErrorOfAnExceptionLogsItsMessage) {
    ManagerWithSinks sinks;
    sinks.manager->registerLog(String("c"), sinks.first.get());
    sinks.manager->error(String("c"), CError(String("disc is full"), String("DiscError")));
    EXPECT_EQ(sinks.journal, (Journal{"first 3 c disc is full"}));
}

TEST(CLogManager, RefusesANullSink) {
    P<CLogManager> manager = create<CLogManager>();
    EXPECT_THROW(manager->registerLog(String("c"), nullptr), CException);
    manager->info(String("c"), String("nothing to reach"));
}

TEST(CLogManager, TheProcessWideManagerIsOneCLogManager) {
    ILogManager* manager = get<ILogManager>().get();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(dynamic_cast<CLogManager*>(manager), nullptr);
    EXPECT_EQ(get<ILogManager>().get(), manager);
}

// ---------------------------------------------------------------------------------------------------------
// Text-file logs over real files

namespace {

// Writes real files for "logfile://" URIs, so that a test sees the modes a log asks for and can make writes
// fail; only the output forms serve, as a log needs nothing else.
class FileOutStream : public CObject, public virtual IOutStream {
public:
    explicit FileOutStream(std::FILE* file) : file(file) {}
    ~FileOutStream() override { close(); }
    int64_t getPosition() override { return file ? std::ftell(file) : -1; }
    int64_t getSize() override { return getPosition(); }
    bool isClosed() override { return !file; }
    void close() override {
        if (file)
            std::fclose(file);
        file = nullptr;
    }
    P<IURI> getURI() override { return nullptr; }
    void writeFully(const void* source, int32_t n) override {
        if (!file || std::fwrite(source, 1, static_cast<size_t>(n), file) != static_cast<size_t>(n))
            throw CStreamError(String("write failed"));
    }
    int32_t write(const void* source, int32_t n) override {
        writeFully(source, n);
        return n;
    }
    void flush() override { std::fflush(file); }

private:
    std::FILE* file;
};

class FileStreamFactory : public managertest::MemoryStreamFactory {
public:
    FileStreamFactory() : MemoryStreamFactory("logfile://") {}
    int32_t shareMode = -1;
    int32_t creationMode = -1;
    bool deleteOnClose = true;
    bool failWrites = false;

    P<IOutStream> tryCreateOutStream(const IURI& uri, int32_t share, int32_t creation, bool remove) override {
        const std::string name = managertest::textOf(uri);
        if (name.rfind("logfile://", 0) != 0)
            return nullptr;
        shareMode = share;
        creationMode = creation;
        deleteOnClose = remove;
        std::FILE* file = std::fopen(name.substr(10).c_str(), failWrites ? "rb" : (creation == 2 ? "wb" : "ab"));
        if (!file)
            throw CFileNotFoundError(&uri);
        return create<FileOutStream>(file);
    }
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The file's lines, each of which must end with "\r\n".
std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(bytes.substr(from, end - from));
    EXPECT_EQ(from, bytes.size()) << "text after the last line end";
    return lines;
}

// Whether the whole line matches the extended regular expression: a time of day in two-digit hours,
// minutes and seconds, a blank, then exactly the given text.
bool isTimedLine(const std::string& line, const std::string& text) {
    std::string pattern = "^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9] ";
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    pattern += '$';
    regex_t expression;
    if (regcomp(&expression, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0)
        return false;
    const bool matches = regexec(&expression, line.c_str(), 0, nullptr, 0) == 0;
    regfree(&expression);
    return matches;
}

struct LogFile {
    P<FileStreamFactory> factory = create<FileStreamFactory>();
    managertest::ScopedStreamFactory registration{factory.get()};
    std::filesystem::path path = kiln::test::makeTempDir("log") / "kiln.log";
    TextURI uri{"logfile://" + path.string()};
};

}  // namespace

TEST(CTextFileLog, WritesOneStrictlyFormattedUtf8LinePerEntry) {
    LogFile file;
    {
        P<CTextFileLog> log = create<CTextFileLog>(file.uri, true);
        EXPECT_EQ(file.factory->shareMode, 1);
        EXPECT_EQ(file.factory->creationMode, 2);
        EXPECT_FALSE(file.factory->deleteOnClose);

        log->warning(String("net"), String("timeout"));
        log->debug(String("net"), String("dropped at the default level"));
        log->log(7, String("disc"), String("level seven"), ILog::kNow);
        log->info(String("text"), String("placeholders %COMPONENT% and %TIMESTAMP% stay"));
        log->error(String("x%LOG%y"), String("msg"));
        log->info(String(), String("no component"));
        log->info(String("utf8"), String(u"Gr\u00FC\u00DFe \u2192 \U0001F4BF"));
        log->setLevel(ILog::kDebug);
        log->debug(String("net"), String("now written"));
    }
    const std::string bytes = readFile(file.path);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";

    const std::vector<std::string> expected = {
        "[WARNING] net: timeout",
        "[UNKNOWN] disc: level seven",
        "[INFO] text: placeholders %COMPONENT% and %TIMESTAMP% stay",
        "[ERROR] xmsgy: msg",
        "[INFO] : no component",
        "[INFO] utf8: Gr\xC3\xBC\xC3\x9F" "e \xE2\x86\x92 \xF0\x9F\x92\xBF",
        "[DEBUG] net: now written",
    };
    ASSERT_FALSE(isTimedLine("24:00:00 [INFO] x: y", "[INFO] x: y"));  // the matcher itself is strict
    ASSERT_FALSE(isTimedLine("12:00:00 [INFO] x: yz", "[INFO] x: y"));
    const std::vector<std::string> lines = crlfLines(bytes);
    ASSERT_EQ(lines.size(), expected.size()) << bytes;
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(isTimedLine(lines[i], expected[i])) << lines[i];
}

TEST(CTextFileLog, WritesAGivenTimeAsItsLocalTimeOfDay) {
    LogFile file;
    const int64_t moment = 1700000000;  // 2023-11-14 22:13:20 UTC
    {
        P<CTextFileLog> log = create<CTextFileLog>(file.uri, false);
        log->log(ILog::kInfo, String("c"), String("m"), moment);
    }
    const time_t seconds = static_cast<time_t>(moment);
    tm local{};
    localtime_r(&seconds, &local);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%02d:%02d:%02d [INFO] c: m\r\n", local.tm_hour, local.tm_min,
                  local.tm_sec);
    EXPECT_EQ(readFile(file.path), expected);
}

TEST(CTextFileLog, StartsAnExistingFileEmptyAndUsesItsOwnFormat) {
    LogFile file;
    std::ofstream(file.path) << "old content of an earlier run\r\n";
    {
        P<CTextFileLog> log = create<CTextFileLog>(file.uri, false);
        log->setFormat(String("ignored"), String("<%LOGLEVEL%|%COMPONENT%|%LOG%|%LOG%>"));
        log->info(String("c"), String("m"));
    }
    EXPECT_EQ(readFile(file.path), "<INFO|c|m|m>\r\n");
}

TEST(CTextFileLog, KeepsACopyOfItsURI) {
    LogFile file;
    P<CTextFileLog> log = create<CTextFileLog>(file.uri, false);
    ASSERT_TRUE(log->getURI());
    EXPECT_NE(log->getURI().get(), static_cast<IURI*>(&file.uri));
    EXPECT_EQ(managertest::textOf(*log->getURI()), file.uri.str());
}

TEST(CTextFileLog, FailsToOpenWithTheStreamManagersErrorAndReportsWriteErrors) {
    TextURI nowhere("unserved:log");
    EXPECT_THROW(create<CTextFileLog>(nowhere, false), CFileNotFoundError);

    LogFile file;
    std::ofstream(file.path) << "";
    file.factory->failWrites = true;  // opened read-only: every write fails
    P<CTextFileLog> log = create<CTextFileLog>(file.uri, true);
    EXPECT_THROW(log->info(String("c"), String("m")), CStreamError);
    log->debug(String("c"), String("below the level: nothing is written, nothing fails"));
}

TEST(CTextFileLog, AsASinkOfTheManagerWritesWhatTheManagerPassesOn) {
    LogFile file;
    P<CLogManager> manager = create<CLogManager>();
    {
        P<CTextFileLog> log = create<CTextFileLog>(file.uri, false);
        log->setLevel(ILog::kDebug);
        manager->registerLog(String(""), log.get());
    }
    manager->setLevel(ILog::kDebug);
    manager->debug(String("burn"), String("speed 8x"));
    manager->setFormat(String("burn"), String("%COMPONENT% said %LOG%"));
    manager->error(String("burn"), String("underrun"));
    manager.reset();  // releases the log, which flushes and closes the file
    const std::vector<std::string> lines = crlfLines(readFile(file.path));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(isTimedLine(lines[0], "[DEBUG] burn: speed 8x")) << lines[0];
    EXPECT_EQ(lines[1], "burn said underrun");
}
