// Natural ordering of names.
#include "zimra/CNumericBasedStringComparer.h"

#include <string>
#include <vector>

#include "ValueText.h"
#include "zimra/Create.h"

namespace zimra {

namespace {

struct Run {
    bool digits;
    std::u32string text;
};

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::vector<Run> cut(const std::u32string& text) {
    std::vector<Run> runs;
    for (char32_t c : text) {
        if (runs.empty() || runs.back().digits != isDigit(c))
            runs.push_back({isDigit(c), {}});
        runs.back().text += c;
    }
    return runs;
}

int sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Exact for digit runs of any length: after the leading zeros, the longer run is the larger number, and
// runs of equal length compare digit by digit.
int compareNumbers(const std::u32string& a, const std::u32string& b) {
    const size_t aStart = std::min(a.find_first_not_of(U'0'), a.size());
    const size_t bStart = std::min(b.find_first_not_of(U'0'), b.size());
    const size_t aLength = a.size() - aStart;
    const size_t bLength = b.size() - bStart;
    if (aLength != bLength)
        return aLength < bLength ? -1 : 1;
    return sign(a.compare(aStart, aLength, b, bStart, bLength));
}

void foldCase(std::u32string& text) {
    for (char32_t& c : text)
        c = valuetext::toLower(c);
}

}  // namespace

CNumericBasedStringComparer::CNumericBasedStringComparer(bool ignoreCase) : ignoreCase(ignoreCase) {}

int32_t CNumericBasedStringComparer::compare(const String& a, const String& b) const {
    std::u32string x = valuetext::toU32(a);
    std::u32string y = valuetext::toU32(b);
    if (ignoreCase) {
        foldCase(x);
        foldCase(y);
    }
    if (x == y)
        return 0;
    const std::vector<Run> runsA = cut(x);
    const std::vector<Run> runsB = cut(y);
    const size_t common = std::min(runsA.size(), runsB.size());
    for (size_t i = 0; i < common; ++i) {
        const Run& ra = runsA[i];
        const Run& rb = runsB[i];
        int result;
        if (ra.digits && rb.digits)
            result = compareNumbers(ra.text, rb.text);
        else if (ra.digits != rb.digits)
            result = ra.digits ? -1 : 1;
        else
            result = sign(ra.text.compare(rb.text));
        if (result != 0)
            return result;
    }
    return static_cast<int32_t>(runsA.size()) - static_cast<int32_t>(runsB.size());
}

P<IStringComparer> getNumericStringComparer() {
    static const P<IStringComparer> shared = create<CNumericBasedStringComparer>(true);
    return shared;
}

}  // namespace zimra
