// System services: the state machine of starting and stopping over a scripted service manager, and the
// systemd control reporting a service absent where no systemd answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "ValueTestText.h"
#include "zimra/Create.h"
#include "zimra/posix/CService.h"
#include "zimra/posix/Win32Errors.h"

using namespace zimra;
using namespace zimra::posix;
using valuetest::str;

namespace {

constexpr int32_t kStopped = 1, kStartPending = 2, kStopPending = 3, kRunning = 4, kPaused = 7;

// A service manager whose states follow a script: each query takes the next state, the last one stays.
class ScriptedControl : public CObject, public virtual IServiceControl {
public:
    std::map<std::string, std::vector<int32_t>> states;
    std::map<std::string, uint32_t> errors;
    std::vector<std::string> calls;
    std::vector<std::string> dependants;
    bool startWorks = true;
    std::vector<int32_t> afterStart{kStartPending, kRunning};
    std::vector<int32_t> afterStop{kStopPending, kStopped};

    int32_t queryState(const std::string& unit, uint32_t& error) override {
        std::vector<int32_t>& script = states[unit];
        if (script.empty()) {
            error = errors.count(unit) ? errors[unit] : win32error::kServiceDoesNotExist;
            return 0;
        }
        const int32_t state = script.front();
        if (script.size() > 1)
            script.erase(script.begin());
        return state;
    }
    bool requestStart(const std::string& unit, uint32_t& error) override {
        calls.push_back("start " + unit);
        if (!startWorks) {
            error = win32error::kAccessDenied;
            return false;
        }
        states[unit] = afterStart;
        return true;
    }
    bool requestStop(const std::string& unit, uint32_t& error) override {
        calls.push_back("stop " + unit);
        (void)error;
        states[unit] = afterStop;
        return true;
    }
    std::vector<std::string> activeDependants(const std::string&, uint32_t&) override { return dependants; }
};

P<CService> serviceOver(const P<ScriptedControl>& control, const char* name = "burner") {
    return create<CService>(str(name), control, 5, 300);
}

}  // namespace

TEST(CService, StartsWhatIsNotRunningAndWaitsThroughPendingStates) {
    P<ScriptedControl> control = create<ScriptedControl>();
    control->states["burner.service"] = {kRunning};
    EXPECT_TRUE(serviceOver(control)->Start());
    EXPECT_TRUE(control->calls.empty());  // running already: not touched

    control->states["burner.service"] = {kStartPending, kStartPending, kRunning};
    EXPECT_TRUE(serviceOver(control)->Start());
    EXPECT_TRUE(control->calls.empty());

    control->states["burner.service"] = {kStopped};
    P<CService> service = serviceOver(control);
    EXPECT_TRUE(service->Start());
    EXPECT_EQ(control->calls, std::vector<std::string>{"start burner.service"});

    // A paused service is stopped first.
    control->calls.clear();
    control->states["burner.service"] = {kPaused, kPaused, kPaused};
    EXPECT_TRUE(serviceOver(control)->Start());
    EXPECT_EQ(control->calls, (std::vector<std::string>{"stop burner.service", "start burner.service"}));

    // A start the manager refuses keeps its reason; one that never comes up runs out of time.
    control->states["burner.service"] = {kStopped};
    control->startWorks = false;
    service = serviceOver(control);
    EXPECT_FALSE(service->Start());
    EXPECT_EQ(service->getLastError(), win32error::kAccessDenied);
    control->startWorks = true;
    control->afterStart = {kStopped};
    control->states["burner.service"] = {kStopped};
    EXPECT_FALSE(service->Start());
    EXPECT_EQ(service->getLastError(), win32error::kServiceRequestTimeout);
}

TEST(CService, StopsDependantsFirstAndReportsStatesAsTriStates) {
    P<ScriptedControl> control = create<ScriptedControl>();
    control->states["burner.service"] = {kStopped};
    EXPECT_TRUE(serviceOver(control)->Stop());
    EXPECT_TRUE(control->calls.empty());

    control->states["burner.service"] = {kRunning};
    control->states["helper.service"] = {kRunning};
    control->dependants = {"helper.service"};
    EXPECT_TRUE(serviceOver(control)->Stop());
    EXPECT_EQ(control->calls, (std::vector<std::string>{"stop helper.service", "stop burner.service"}));

    control->states["burner.service"] = {kStartPending};
    EXPECT_EQ(serviceOver(control)->isRunning(), 1);
    control->states["burner.service"] = {kStartPending};
    EXPECT_EQ(serviceOver(control)->isStopped(), 2);
    control->states["burner.service"] = {kStopped};
    EXPECT_EQ(serviceOver(control)->isRunning(), 2);
    control->states["burner.service"] = {kStopped};
    EXPECT_EQ(serviceOver(control)->isStopped(), 1);

    // A dependant that never stops does not keep the caller for ever.
    control->states["burner.service"] = {kRunning};
    control->states["stuck.service"] = {kRunning};
    control->dependants = {"stuck.service"};
    control->afterStop = {kStopPending};
    const auto began = std::chrono::steady_clock::now();
    serviceOver(control)->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
}

TEST(CService, AMissingServiceIsUnreadableWithItsReason) {
    P<ScriptedControl> control = create<ScriptedControl>();
    P<CService> service = serviceOver(control, "nothing");
    EXPECT_EQ(service->getState(false, 0), 0);
    EXPECT_EQ(service->getLastError(), win32error::kServiceDoesNotExist);
    EXPECT_EQ(service->isRunning(), 0);
    EXPECT_EQ(service->isStopped(), 0);
    EXPECT_FALSE(service->Start());
    EXPECT_EQ(CService::unitOf(str("cups")), "cups.service");
    EXPECT_EQ(CService::unitOf(str("udisks2.service")), "udisks2.service");
}

TEST(CService, WithoutSystemdEveryServiceIsReportedAbsent) {
    if (::access("/run/dbus/system_bus_socket", F_OK) == 0)
        GTEST_SKIP() << "a system bus runs here; this test is for machines without one";
    P<CService> service = create<CService>(str("ssh"));
    EXPECT_EQ(service->getState(false, 1000), 0);
    EXPECT_NE(service->getLastError(), 0u);
    EXPECT_EQ(service->isRunning(), 0);
    EXPECT_FALSE(service->Start());
    EXPECT_FALSE(service->Stop());
}
