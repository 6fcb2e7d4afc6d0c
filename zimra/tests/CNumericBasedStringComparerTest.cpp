// Natural ordering: digit runs by value, text runs as text, case folding, and the shared instance.
#include <gtest/gtest.h>

#include "ValueTestText.h"
#include "zimra/CNumericBasedStringComparer.h"
#include "zimra/Create.h"

using namespace zimra;
using valuetest::str;

namespace {
int sign(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
}  // namespace

TEST(CNumericBasedStringComparer, OrdersDigitRunsByValueAndTextRunsAsText) {
    const struct {
        const char* a;
        const char* b;
        int ignoringCase;
        int exact;
    } cases[] = {
        {"file2", "file10", -1, -1},
        {"x9", "x10", -1, -1},
        {"x09", "x9", 0, 0},
        {"a007", "a7", 0, 0},
        {"x", "x0", -1, -1},
        {"abc", "abc1", -1, -1},
        {"1abc", "abc", -1, -1},
        {"", "a", -1, -1},
        {"", "", 0, 0},
        {"File1", "file1", 0, -1},
        {"a", "B", -1, 1},
        {"\xc3\x89t\xc3\xa9 2", "\xc3\xa9T\xc3\x89 10", -1, -1},
        // Digit runs far beyond 64 bits still compare exactly.
        {"v99999999999999999999999", "v100000000000000000000000", -1, -1},
        {"v000000000000000000000012", "v12", 0, 0},
        {"v4294967297", "v1", 1, 1},
    };
    const P<CNumericBasedStringComparer> exact = create<CNumericBasedStringComparer>(false);
    const P<IStringComparer> shared = getNumericStringComparer();
    EXPECT_EQ(shared, getNumericStringComparer());
    for (const auto& c : cases) {
        EXPECT_EQ(sign(shared->compare(str(c.a), str(c.b))), c.ignoringCase) << c.a << " / " << c.b;
        EXPECT_EQ(sign(shared->compare(str(c.b), str(c.a))), -c.ignoringCase) << c.b << " / " << c.a;
        EXPECT_EQ(sign(exact->compare(str(c.a), str(c.b))), c.exact) << c.a << " / " << c.b;
    }
}
