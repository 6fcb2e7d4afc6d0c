// The wx application a GUI test binary runs in: started before its first test, ended after its last.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <functional>
#include <string>
#include <utility>

namespace kiln::test {

class WxTestEnvironment : public ::testing::Environment {
public:
    // beforeCleanup runs before wx ends, e.g. to let events still queued reach their windows.
    explicit WxTestEnvironment(std::string programName, std::function<void()> beforeCleanup = {})
        : name(std::move(programName)), beforeCleanup(std::move(beforeCleanup)) {}

    void SetUp() override {
        argv[0] = name.data();
        int argc = 1;
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "wx could not start: is there a display?";
        wxTheApp->CallOnInit();
    }
    void TearDown() override {
        if (beforeCleanup)
            beforeCleanup();
        wxEntryCleanup();
    }

private:
    std::string name;
    std::function<void()> beforeCleanup;
    char* argv[2] = {nullptr, nullptr};
};

}  // namespace kiln::test
