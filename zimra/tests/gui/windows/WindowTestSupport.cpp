// The wx application the window tests run in.
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>

#include "testsupport/WxTestEnvironment.h"

namespace zimra::gui::test {
namespace {

const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new kiln::test::WxTestEnvironment("zimra_gui_window_tests", [] { pump(50); }));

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
