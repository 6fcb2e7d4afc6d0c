// A list of style runs held in memory.
#include "zimra/gui/CTextStyleRuns.h"

#include <algorithm>

namespace zimra::gui {

std::vector<TextStyleRun> CTextStyleRuns::getRunsIn(int32_t start, int32_t length) const {
    std::vector<TextStyleRun> inside;
    const int64_t end = static_cast<int64_t>(start) + length;
    for (const TextStyleRun& run : runs) {
        const int64_t from = std::max<int64_t>(run.start, start);
        const int64_t to = std::min<int64_t>(static_cast<int64_t>(run.start) + run.length, end);
        if (to > from)
            inside.push_back({static_cast<int32_t>(from - start), static_cast<int32_t>(to - from), run.font});
    }
    return inside;
}

}  // namespace zimra::gui
