// Breaking text into lines that fit a width, measuring lines and blocks, and drawing aligned blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CRect.h"
#include "zimra/CSize.h"
#include "zimra/String.h"
#include "zimra/gui/IDraw.h"
#include "zimra/gui/ITextStyleRuns.h"

namespace zimra::gui {

// Lines break at carriage returns, line feeds, spaces and tabs; a word wider than the width stays whole on a
// line of its own. A CR LF or LF CR pair ends one line. Style runs are given relative to the whole text.
class CTextTools : public CObject {
public:
    // The line a walk through a text yields.
    struct Line {
        std::u16string text;
        std::vector<TextStyleRun> runs;  // relative to the line's start
        int32_t width = 0;
        int32_t ascent = 0;
        int32_t descent = 0;
    };

    // The draw context measures the text and gives the default font; it must outlive the tools.
    explicit CTextTools(IDraw& draw) : draw(draw) {}

    // Width and height of one line; runs relative to the line (empty: the current font).
    CSize measureLine(const std::u16string& line, const std::vector<TextStyleRun>& runs, int32_t& ascent,
                      int32_t& descent);
    // The line starting at `position` (index into the text; the text's length means the end), which moves
    // past the line's break character.
    Line nextLine(const std::u16string& text, const ITextStyleRuns* runs, int32_t& position, int32_t maximumWidth);
    // The number of lines; width is the widest line, height the sum of the spaced line heights.
    int32_t measureTextBlock(const String& text, const ITextStyleRuns* runs, int32_t maximumWidth, int32_t& width,
                             double lineSpacing, int32_t& height);
    int32_t measureTextHeight(const String& text, const ITextStyleRuns* runs, int32_t maximumWidth, int32_t& width,
                              double lineSpacing);
    // Alignments 0 left or top .. 1 right or bottom. The target's font and clip are as before afterwards,
    // also when drawing fails.
    void drawTextBlock(IDraw& target, const CRect& rect, const String& text, const ITextStyleRuns* runs,
                       double lineSpacing, double horizontal, double vertical, bool clip);

private:
    std::vector<TextStyleRun> runsOfLine(const ITextStyleRuns* runs, int32_t start, int32_t length);

    IDraw& draw;
};

}  // namespace zimra::gui
