// The media framework's collecting log.
#include "quzo2/common/CLogManager.h"

#include <gtest/gtest.h>

#include "Quzo2TestSupport.h"
#include "quzo2/common/CQUZOError.h"
#include "testsupport/RunTool.h"

using namespace quzo2;
using quzo2test::utf8;

TEST(CLogManager, CollectsEntriesAsWellFormedXml) {
    auto log = zimra::create<common::CLogManager>("log");
    log->logText(2, "CFLACFormat: trying to open file:///a.flac");
    log->logLines(0, "first\nsecond <&>");
    log->logException(1, common::CQUZOError("boom"));
    auto element = zimra::create<zimra::CXmlNode>(nullptr, zimra::CXmlNode::kElement, "detail");
    element->setProperty("n", 3);
    log->logXml(3, element);
    EXPECT_EQ(log->getEntryCount(), 5);

    const std::string text = utf8(log->getLogText());
    KILN_REQUIRE_TOOL("xmllint");
    const auto result = kiln::test::runTool({"xmllint", "--xpath", "count(/log/logentry[@level='0'])", "-"}, text);
    ASSERT_TRUE(result.ok()) << result.err << text;
    EXPECT_EQ(result.out, "2\n");
    const auto detail = kiln::test::runTool({"xmllint", "--xpath", "string(/log/logentry[5]/detail/@n)", "-"}, text);
    EXPECT_EQ(detail.out, "3\n");
    const auto escaped = kiln::test::runTool({"xmllint", "--xpath", "string(/log/logentry[3])", "-"}, text);
    EXPECT_EQ(escaped.out, "second <&>\n");
}

TEST(CLogManager, LevelFiltersAndClearEmpties) {
    auto log = zimra::create<common::CLogManager>("log");
    log->setLogLevel(1);
    log->logText(2, "info is dropped");
    log->logText(1, "warning is kept");
    EXPECT_EQ(log->getLogLevel(), 1);
    EXPECT_EQ(log->getEntryCount(), 1);
    log->clearLog();
    EXPECT_EQ(log->getEntryCount(), 0);
}
