// The session report: its saved form as xmllint sees it, stages, records, error entries, cleaning of
// what enters, the text log, and entries of many threads at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FakeApp.h"
#include "klndsk/CXMLReport.h"
#include "klndsk/TextConversion.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CError.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"

using namespace klndsk;
namespace fs = std::filesystem;

namespace {

std::string saved(CXMLReport& report) {
    zimra::P<zimra::CMemoryIOStream> out = zimra::create<zimra::CMemoryIOStream>();
    EXPECT_TRUE(report.Save(*out));
    const zimra::P<zimra::IMemoryBlock> block = out->getMemoryBlock();
    return std::string(reinterpret_cast<const char*>(block->getData()), static_cast<size_t>(block->getSize()));
}

// The saved report in a file, checked well-formed by xmllint.
fs::path savedFile(CXMLReport& report) {
    const fs::path file = kiln::test::makeTempDir("report") / "report.xml";
    kiln::test::writeText(file, saved(report));
    const kiln::test::ToolResult lint = kiln::test::runTool({"xmllint", "--noout", file.string()});
    EXPECT_TRUE(lint.ok()) << lint.err;
    return file;
}

// An XPath expression over the saved report, with names matched by their local part.
std::string xpath(const fs::path& file, const std::string& expression) {
    const kiln::test::ToolResult result = kiln::test::runTool({"xmllint", "--xpath", expression, file.string()});
    EXPECT_TRUE(result.ok()) << expression << ": " << result.err;
    std::string out = result.out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

std::string count(const fs::path& file, const std::string& path) { return xpath(file, "count(" + path + ")"); }

std::string el(const char* name) { return std::string("*[local-name()='") + name + "']"; }

TEST(CXMLReport, ANewReportIsTheRootWithItsDeclarationsAndFiveEmptySections) {
    KILN_REQUIRE_TOOL("xmllint");
    CXMLReport report;
    const std::string text = saved(report);
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    const size_t declarations[] = {text.find("xmlns=\""), text.find("xmlns:crv="), text.find("xmlns:kw="),
                                   text.find("xmlns:crash=")};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(declarations[i], std::string::npos) << i;
        if (i > 0) {
            EXPECT_LT(declarations[i - 1], declarations[i]);
        }
    }
    EXPECT_NE(text.find("/report/win32/crash/1.0\""), std::string::npos);
    const fs::path file = savedFile(report);
    EXPECT_EQ(count(file, "/" + el("report") + "/*"), "5");
    const char* order[] = {"app", "system-infos", "logfile-infos", "local-strings", "log"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(xpath(file, "local-name(/" + el("report") + "/*[" + std::to_string(i + 1) + "])"), order[i]);
    EXPECT_EQ(count(file, "//" + el("log") + "/*"), "0");
}

TEST(CXMLReport, StagesNestAndCloseWithEverythingOpenedInside) {
    KILN_REQUIRE_TOOL("xmllint");
    CXMLReport report;
    TiXmlElement first("x");
    TiXmlElement second("x");
    report.BeginAppProcess(first, "a");
    report.Reset();  // the counter goes on across a reset
    report.BeginAppProcess(first, "a");
    report.PushElement(first);
    report.BeginAppProcess(second, "b");
    report.PushElement(second);
    report.AddLog(std::u16string(u"inside b"));
    report.EndElement("a");
    report.AddLog(std::u16string(u"back in the log section"));
    report.EndElement("nothing open");
    const fs::path file = savedFile(report);
    const std::string a = "/" + el("report") + "/" + el("log") + "/" + el("app-process");
    EXPECT_EQ(xpath(file, "string(" + a + "/@upcounting-id)"), "1");
    EXPECT_EQ(xpath(file, "string(" + a + "/@type)"), "a");
    EXPECT_EQ(count(file, a + "/@end-time"), "1");
    EXPECT_EQ(count(file, a + "/" + el("app-process") + "[@type='b']/@end-time"), "0");
    EXPECT_EQ(count(file, a + "/" + el("app-process") + "/" + el("log")), "1");
    EXPECT_EQ(xpath(file, "string(/" + el("report") + "/" + el("log") + "/" + el("log") + "/@text)"),
              "back in the log section");
    EXPECT_EQ(report.getNextUpcountingId(), 3);
}

TEST(CXMLReport, ElementsAreCleanedAndTheirDeclarationsMoveToTheRoot) {
    KILN_REQUIRE_TOOL("xmllint");
    CXMLReport report;
    for (int i = 0; i < 3; ++i)
        report.AddElementText("<e:error xmlns:e=\"urn:engine\" code=\"7\" text=\"bad\xFF byte\x01\"><e:detail>x</e:detail></e:error>");
    report.AddElementText("<unclosed><b></unclosed> ]]> end");
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<d>";
    for (int i = 0; i < 300; ++i)
        deep += "</d>";
    report.AddElementText(deep);
    const fs::path file = savedFile(report);
    const std::string text = saved(report);
    // Declared once, on the root: namespace declarations are no attributes to XPath, so the text is looked at.
    EXPECT_EQ(text.find("xmlns:e="), text.rfind("xmlns:e="));
    EXPECT_LT(text.find("xmlns:e="), text.find("<log"));
    EXPECT_EQ(xpath(file, "count(/*/namespace::*[name()='e'])"), "1");
    EXPECT_EQ(count(file, "//" + el("error")), "3");
    EXPECT_EQ(xpath(file, "string((//" + el("error") + ")[1]/@text)"), "bad? byte?");
    EXPECT_EQ(count(file, "//" + el("invalid-element")), "2");
    EXPECT_EQ(xpath(file, "normalize-space((//" + el("invalid-element") + ")[1])"),
              "<unclosed><b></unclosed> ]]> end");
}

TEST(CXMLReport, RecordsByIdReplaceEachOther) {
    KILN_REQUIRE_TOOL("xmllint");
    CXMLReport report;
    report.AddSystemInfo("<system-info><cpu n=\"1\"/></system-info>", "machine", false);
    report.AddSystemInfo("<system-info><cpu n=\"2\"/></system-info>", "machine", false);
    report.AddSystemInfo("<not xml", "broken", false);
    report.AddSystemInfo("<system-info>v1</system-info>", "broken", false);
    report.AddLogfileInfo("<lines>3</lines>", "engine", true);
    const fs::path file = savedFile(report);
    const std::string infos = "/" + el("report") + "/" + el("system-infos");
    EXPECT_EQ(count(file, infos + "/*[@id='machine']"), "1");
    EXPECT_EQ(xpath(file, "string(" + infos + "/*[@id='machine']/" + el("cpu") + "/@n)"), "2");
    EXPECT_EQ(count(file, infos + "/*[@id='broken']"), "1");
    EXPECT_EQ(xpath(file, "string(" + infos + "/*[@id='broken'])"), "v1");
    EXPECT_EQ(xpath(file, "local-name(/" + el("report") + "/" + el("logfile-infos") + "/*[@id='engine'])"),
              "logfile-info");

    CXMLReport other;
    other.AddSystemInfo("<oops", "x", true);
    const fs::path second = savedFile(other);
    EXPECT_EQ(xpath(second, "local-name(//*[@id='x'])"), "invalid-system-info");
    EXPECT_EQ(xpath(second, "normalize-space(//*[@id='x'])"), "<oops");
}

TEST(CXMLReport, ErrorEntriesMarkTheirElement) {
    KILN_REQUIRE_TOOL("xmllint");
    CXMLReport report;
    TiXmlElement stage("x");
    stage.SetAttribute("id", "write-1");
    report.PushElement(stage);
    CXMLReport::CErrorEntry entry;
    report.AddElementText("<error code=\"-64\"/>", &entry);
    ASSERT_FALSE(entry.isEmpty());
    entry.SetFatalFor();
    entry.SetFatalFor();
    entry.SetHandling(u"retry");
    entry.SetHandling(u"abort");
    entry.SetShown();
    CXMLReport::CErrorEntry none;
    none.SetFatalFor();
    none.SetShown();
    report.AddElementText("<warning/>", &none);
    EXPECT_TRUE(none.isEmpty());
    const fs::path file = savedFile(report);
    const std::string error = "//" + el("error");
    EXPECT_EQ(count(file, error + "/" + el("fatal-for")), "1");
    EXPECT_EQ(xpath(file, "string(" + error + "/" + el("fatal-for") + "/@app-process-id)"), "write-1");
    EXPECT_EQ(xpath(file, "string(" + error + "/@handling)"), "abort");
    EXPECT_EQ(xpath(file, "string(" + error + "/@shown)"), "true");
}

TEST(CXMLReport, EntriesOfEveryKindKeepTheirTexts) {
    KILN_REQUIRE_TOOL("xmllint");
    CXMLReport report;
    report.AddLog(std::u16string(u"C \u00E4\u20AC"));
    report.AddLog(std::string("narrow \xC3\xA4"));
    report.AddLogPair("info", "pair text");
    report.AddLogPair("bad name!", "x");
    report.AddError(std::u16string(u"wide\u20AC"));
    report.AddError(std::string("narrow as is \xC3\xA4"));
    report.AddWindowsError(u"Copy failed", 5);
    report.AddException(zimra::CError(zimra::String("disk full"), zimra::String("")));
    report.AddTextElement("messsagebox", u"line1\nline2", u"detail");
    const fs::path file = savedFile(report);
    const std::string logs = "/" + el("report") + "/" + el("log") + "/";
    EXPECT_EQ(xpath(file, "string(" + logs + el("log") + "[1]/@text)"), "C %E4%u20AC");
    EXPECT_EQ(xpath(file, "string(" + logs + el("log") + "[2]/@text)"), "narrow %E4");
    EXPECT_EQ(xpath(file, "string(" + logs + el("log") + "[3]/@info)"), "pair text");
    EXPECT_EQ(count(file, logs + el("log") + "[4]/@bad_name_"), "1");
    EXPECT_EQ(xpath(file, "string(" + logs + el("ERROR") + "[1]/@descr)"), "wide%u20AC");
    EXPECT_EQ(xpath(file, "string(" + logs + el("ERROR") + "[2]/@descr)"), "narrow as is \xC3\xA4");
    EXPECT_EQ(xpath(file, "string(" + logs + el("ERROR") + "[3]/@descr)"),
              "Copy failed - Windows Error: (5) Access is denied.");
    EXPECT_EQ(xpath(file, "string(" + logs + el("ZIMRAEXCEPTION") + "/@zimra)"), "disk full");
    EXPECT_EQ(xpath(file, "string(" + logs + el("messsagebox") + ")"), "line1<br />line2 - detail");
    EXPECT_EQ(count(file, logs + "*/@time"), "7");
}

TEST(CXMLReport, EntriesAreMirroredIntoTheTextLog) {
    test::FakeApp app;
    app.trace = true;
    CXMLReport report;
    const fs::path log = kiln::test::makeTempDir("log") / "extended-log_0001.txt";
    report.SetLogFile(Utf8ToWide(log.string()));
    report.AddLog(std::u16string(u"first \u00E4"));
    report.AddError(std::u16string(u"second"));
    report.AddSystemInfo("<system-info/>", "silent", false);
    report.AddElementText("<error/>");
    const std::string lines = kiln::test::readText(log);
    EXPECT_NE(lines.find("first \xC3\xA4"), std::string::npos) << lines;
    EXPECT_NE(lines.find("second"), std::string::npos);
    EXPECT_NE(lines.find("<error />"), std::string::npos);
    EXPECT_EQ(lines.find("silent"), std::string::npos);
    EXPECT_NE(lines.find("ram: "), std::string::npos);
    EXPECT_NE(lines.find(" - stack: "), std::string::npos);
    report.Reset();
    report.AddLog(std::u16string(u"after reset"));
    EXPECT_EQ(kiln::test::readText(log).find("after reset"), std::string::npos);
}

TEST(CXMLReport, AFailingStreamMakesSaveReturnFalse) {
    class Broken : public zimra::CObject, public virtual zimra::IOutStream {
    public:
        int64_t getPosition() override { return 0; }
        int64_t getSize() override { return -1; }
        bool isClosed() override { return false; }
        void close() override {}
        zimra::P<zimra::IURI> getURI() override { return nullptr; }
        void writeFully(const void*, int32_t) override { throw zimra::CError(zimra::String("full"), zimra::String("")); }
        int32_t write(const void*, int32_t) override { throw zimra::CError(zimra::String("full"), zimra::String("")); }
        void flush() override {}
    };
    CXMLReport report;
    report.AddLog(std::u16string(u"kept"));
    zimra::P<Broken> broken = zimra::create<Broken>();
    EXPECT_FALSE(report.Save(*broken));
    EXPECT_NE(report.ToString().find("kept"), std::string::npos);
}

TEST(CXMLReport, EightThreadsAtOnceLoseNoEntry) {
    KILN_REQUIRE_TOOL("xmllint");
    CXMLReport report;
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&report, t] {
            for (int i = 0; i < kRounds; ++i) {
                const std::string tag = std::to_string(t) + "-" + std::to_string(i);
                report.AddLog("log " + tag);
                report.AddError("error " + tag);
                report.AddElementText("<error thread=\"" + std::to_string(t) + "\"/>");
                report.AddSystemInfo("<system-info/>", "thread-" + std::to_string(t), false);
                TiXmlElement stage("x");
                report.BeginAppProcess(stage, "stage-" + tag);
                report.PushElement(stage);
                report.EndElement("stage-" + tag);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const fs::path file = savedFile(report);
    const int total = kThreads * kRounds;
    EXPECT_EQ(count(file, "//" + el("log") + "[@text]"), std::to_string(total));
    EXPECT_EQ(count(file, "//" + el("ERROR")), std::to_string(total));
    EXPECT_EQ(count(file, "//" + el("error")), std::to_string(total));
    EXPECT_EQ(count(file, "//" + el("app-process")), std::to_string(total));
    EXPECT_EQ(count(file, "//" + el("system-info")), std::to_string(kThreads));
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(count(file, "//" + el("error") + "[@thread='" + std::to_string(t) + "']"), std::to_string(kRounds));
    EXPECT_EQ(report.getNextUpcountingId(), total);
}

}  // namespace
