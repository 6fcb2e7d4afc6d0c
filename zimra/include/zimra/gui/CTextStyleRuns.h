// A list of style runs held in memory.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/gui/ITextStyleRuns.h"

namespace zimra::gui {

class CTextStyleRuns : public CObject, public virtual ITextStyleRuns {
public:
    CTextStyleRuns() = default;
    explicit CTextStyleRuns(std::vector<TextStyleRun> runs) : runs(std::move(runs)) {}

    void add(int32_t start, int32_t length, const P<IFont>& font) { runs.push_back({start, length, font}); }

    bool isEmpty() const override { return runs.empty(); }
    std::vector<TextStyleRun> getRunsIn(int32_t start, int32_t length) const override;
    std::vector<TextStyleRun> getRuns() const override { return runs; }

private:
    std::vector<TextStyleRun> runs;
};

}  // namespace zimra::gui
