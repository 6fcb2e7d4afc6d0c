// The media framework's exception and its debugger output.
#include "quzo2/common/CQUZOError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quzo2TestSupport.h"
#include "zimra/CURI.h"

using namespace quzo2;
using quzo2test::utf8;

namespace {

std::vector<std::string> gDebugLines;

void collectDebugOutput(const zimra::String& text) {
    gDebugLines.push_back(utf8(text));
}

class DebugOutputCapture {
public:
    DebugOutputCapture() : previous(common::setDebugOutputHandler(collectDebugOutput)) { gDebugLines.clear(); }
    ~DebugOutputCapture() { common::setDebugOutputHandler(previous); }

private:
    common::DebugOutputHandler previous;
};

}  // namespace

TEST(CQUZOError, MessageGoesToTheDebugOutputInTwoCalls) {
    DebugOutputCapture capture;
    common::CQUZOError error("x");
    EXPECT_EQ(gDebugLines, (std::vector<std::string>{"x", "\n"}));
    EXPECT_EQ(utf8(error.getDescription()), "CQUZOError");
}

TEST(CQUZOError, CloneAndUriFormWriteNothing) {
    common::CQUZOError error("error during FLAC encoding");
    DebugOutputCapture capture;
    zimra::P<common::CQUZOError> copy = error.clone();
    common::CQUZOError withUri("could not find", zimra::CURI(zimra::String("file:///a.xyz")));
    EXPECT_TRUE(gDebugLines.empty());
    EXPECT_EQ(utf8(copy->getMessage()), "error during FLAC encoding");
    EXPECT_EQ(utf8(copy->getDescription()), "CQUZOError");
    EXPECT_EQ(utf8(withUri.getMessage()), "could not find Uri: file:///a.xyz");
}

TEST(CQUZOError, CaughtAsStandardException) {
    try {
        throw common::CQUZOError("format is already open");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "format is already open");
    }
}
