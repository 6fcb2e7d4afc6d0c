// The main() of every module's test binary: each test runs with its own private home.
#include "testsupport/TempHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class PrivateHomeListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        home_ = std::make_unique<kiln::test::TempHome>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { home_.reset(); }

    std::unique_ptr<kiln::test::TempHome> home_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateHomeListener);
    return RUN_ALL_TESTS();
}
