// The wx application the window tests run in.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>

namespace zimra::gui::test {
namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static char name[] = "zimra_gui_window_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "wx could not start: is there a display?";
        wxTheApp->CallOnInit();
    }
    void TearDown() override {
        pump(50);
        wxEntryCleanup();
    }
};

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

void pump(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    } while (std::chrono::steady_clock::now() < end);
}

}  // namespace zimra::gui::test
