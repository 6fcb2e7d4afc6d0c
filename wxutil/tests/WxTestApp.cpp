// The wx application the tests run in.
#include "testsupport/WxTestEnvironment.h"

namespace wxutil {
namespace {

const ::testing::Environment* const wxUtilEnvironment =
    ::testing::AddGlobalTestEnvironment(new kiln::test::WxTestEnvironment("wxutil_tests"));

}  // namespace
}  // namespace wxutil
