// The wx application a GUI test binary runs in: started before its first test, ended after its last.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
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
        // wx would ask a person in a dialog, which blocks a run without one.
        wxSetAssertHandler(&failTheTest);
    }
    void TearDown() override {
        if (beforeCleanup)
            beforeCleanup();
        wxEntryCleanup();
    }

private:
    static void failTheTest(const wxString& file, int line, const wxString& function, const wxString& condition,
                            const wxString& message) {
        ADD_FAILURE_AT(file.utf8_str().data(), line)
            << "wx assertion in " << function.utf8_str().data() << ": " << condition.utf8_str().data() << " "
            << message.utf8_str().data();
    }

    std::string name;
    std::function<void()> beforeCleanup;
    char* argv[2] = {nullptr, nullptr};
};

}  // namespace kiln::test
