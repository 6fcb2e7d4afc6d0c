// The wx application the tests run in.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

namespace wxutil {
namespace {

class WxUtilEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static char name[] = "wxutil_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "wx could not start: is there a display?";
        wxTheApp->CallOnInit();
    }
    void TearDown() override { wxEntryCleanup(); }
};

const ::testing::Environment* const wxUtilEnvironment = ::testing::AddGlobalTestEnvironment(new WxUtilEnvironment);

}  // namespace
}  // namespace wxutil
