// Log files and log bridges: numbered crash reports and logs that never overwrite, the temporary report,
// feature logs, and the framework, media-framework and wx-utility logs arriving in the session report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FakeApp.h"
#include "klndsk/CLogFileManager.h"
#include "klndsk/CLogManagerExtLib.h"
#include "klndsk/CXmlQUZOLogger.h"
#include "klndsk/CZimraLog.h"
#include "klndsk/TextConversion.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CError.h"
#include "zimra/CXmlDocument.h"
#include "zimra/CXmlNode.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace klndsk;
namespace fs = std::filesystem;

namespace {

std::string u8(const zimra::String& text) { return WideToUtf8(CStringFromString(text)); }

struct LogFolder {
    LogFolder() : folder(kiln::test::makeTempDir("log")), files(zimra::create<CLogFileManager>(Utf8ToWide(folder.string()))) {}
    std::string open(int32_t kind) {
        zimra::String path;
        zimra::P<zimra::IOutStream> out = files->OpenLogFile(kind, &path);
        if (!out)
            return "";
        out->writeFully("x", 1);
        out->close();
        return fs::path(u8(path)).filename().string();
    }
    fs::path folder;
    zimra::P<CLogFileManager> files;
};

TEST(CLogFileManager, CrashReportsAndLogsShareFreeNumbers) {
    LogFolder log;
    EXPECT_EQ(log.open(ILogFileManager::kCrashLog), "crashlog_0001.txt");
    EXPECT_EQ(log.open(ILogFileManager::kCrashReport), "crashreport_0002.xml");
    EXPECT_EQ(log.open(ILogFileManager::kCrashLog), "crashlog_0002.txt");

    LogFolder other;
    kiln::test::writeText(other.folder / "crashreport_0001.xml", "old");
    EXPECT_EQ(other.open(ILogFileManager::kCrashReport), "crashreport_0002.xml");
    EXPECT_EQ(kiln::test::readText(other.folder / "crashreport_0001.xml"), "old");
}

TEST(CLogFileManager, TheTemporaryReportIsReplacedAndFeatureLogsHaveTheirNames) {
    LogFolder log;
    EXPECT_EQ(log.open(ILogFileManager::kTemporaryReport), "temp-log_0001.xml");
    EXPECT_EQ(log.open(ILogFileManager::kTemporaryReport), "temp-log_0001.xml");
    EXPECT_EQ(std::distance(fs::directory_iterator(log.folder), fs::directory_iterator()), 1);
    EXPECT_EQ(WideToUtf8(log.files->GetFeatureLogPath(5)), (log.folder / "coversearch.txt").string());
    EXPECT_EQ(WideToUtf8(log.files->GetFeatureLogPath(0)), (log.folder / "mobile_backup.txt").string());
    EXPECT_EQ(WideToUtf8(log.files->GetFeatureLogPath(6)), "");
}

TEST(CLogFileManager, WhenEveryNumberIsTakenNothingIsOverwritten) {
    test::FakeApp app;
    LogFolder log;
    for (int n = 1; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "crashlog_%04d.txt", n);
        kiln::test::writeText(log.folder / name, "kept");
    }
    EXPECT_EQ(log.open(ILogFileManager::kCrashReport), "");
    EXPECT_EQ(log.open(ILogFileManager::kCrashLog), "");
    EXPECT_EQ(log.files->getNextNumber(), 0);
    EXPECT_EQ(kiln::test::readText(log.folder / "crashlog_0001.txt"), "kept");
    EXPECT_FALSE(fs::exists(log.folder / "crashlog_-001.txt"));
    EXPECT_NE(app.report.ToString().find("Every crash report number is taken"), std::string::npos);
}

TEST(CLogFileManager, ASavedCrashReportIsWellFormed) {
    KILN_REQUIRE_TOOL("xmllint");
    test::FakeApp app;
    app.report.AddError(std::u16string(u"the crash"));
    LogFolder log;
    zimra::String path;
    zimra::P<zimra::IOutStream> out = log.files->OpenLogFile(ILogFileManager::kCrashReport, &path);
    ASSERT_TRUE(out);
    EXPECT_TRUE(app.report.Save(*out));
    out->close();
    const kiln::test::ToolResult lint = kiln::test::runTool({"xmllint", "--noout", u8(path)});
    EXPECT_TRUE(lint.ok()) << lint.err;
}

TEST(LogBridges, FrameworkEntriesArriveWithTheirLevelNames) {
    test::FakeApp app;
    zimra::P<CZimraLog> log = zimra::create<CZimraLog>();
    log->setLevel(2);
    EXPECT_EQ(log->getLevel(), 2);
    log->log(2, zimra::String("dialog"), zimra::String("slow"), zimra::ILog::kNow);
    log->log(7, zimra::String("dialog"), zimra::String("odd"), zimra::ILog::kNow);
    log->debug(zimra::String("dialog"), zimra::String("fine"));
    log->error(zimra::String("dialog"), zimra::CError(zimra::String("disk full"), zimra::String("IOError")));
    const std::string text = app.report.ToString();
    EXPECT_NE(text.find("warning=\"dialog: slow\""), std::string::npos) << text;
    EXPECT_NE(text.find("unknown=\"dialog: odd\""), std::string::npos);
    EXPECT_NE(text.find("debug=\"dialog: fine\""), std::string::npos);
    EXPECT_NE(text.find("error=\"dialog: Type: IOError&#x0A;Text: disk full\""), std::string::npos) << text;

    CLogManagerExtLib wx;
    wx.info(u"opened", u"menu.xml");
    wx.exception(u"failed", u"bad file");
    EXPECT_NE(app.report.ToString().find("Info=\"opened: menu.xml\""), std::string::npos);
    EXPECT_NE(app.report.ToString().find("Exception=\"failed: bad file\""), std::string::npos);

    app.withReport = false;
    log->info(zimra::String("x"), zimra::String("nowhere"));  // no report: nothing, no failure
}

TEST(LogBridges, MediaFrameworkEntriesArriveAsElementsTextsAndExceptions) {
    test::FakeApp app;
    zimra::P<CXmlQUZOLogger> log = zimra::create<CXmlQUZOLogger>(&app.report);
    zimra::P<zimra::CXmlNode> element = zimra::create<zimra::CXmlNode>(nullptr, zimra::CXmlNode::kElement, zimra::String("error"));
    element->setProperty(zimra::String("code"), int32_t{-5});
    element->addChild(zimra::CXmlNode::kElement, zimra::String("detail"))->setText(zimra::String("bad frame"));
    log->logXml(0, element);
    log->logLines(2, zimra::String("first\r\nsecond\n\nthird"));
    log->logException(0, zimra::CError(zimra::String("decoder gone"), zimra::String("")));
    log->addXmlText(zimra::String("<broken"));
    EXPECT_EQ(log->getLogLevel(), quzo2::common::ILogManager::kDebug);
    const std::string text = app.report.ToString();
    EXPECT_NE(text.find("<error code=\"-5\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<detail>bad frame</detail>"), std::string::npos);
    for (const char* line : {"text=\"first\"", "text=\"second\"", "text=\"third\""})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_NE(text.find("zimra=\"decoder gone\""), std::string::npos);
    EXPECT_NE(text.find("<invalid-element"), std::string::npos);

    zimra::P<CXmlQUZOLogger> silent = zimra::create<CXmlQUZOLogger>(nullptr);
    silent->logText(2, zimra::String("nothing happens"));
}

}  // namespace
