// Breaking text into lines that fit a width, measuring lines and blocks, and drawing aligned blocks.
#include "zimra/gui/CTextTools.h"

#include <algorithm>
#include <cmath>

#include "TextUnits.h"

namespace zimra::gui {
namespace {

bool isBreak(char16_t ch) {
    return ch == u'\r' || ch == u'\n' || ch == u' ' || ch == u'\t';
}

int32_t spacedHeight(int32_t ascent, int32_t descent, double lineSpacing) {
    return static_cast<int32_t>(std::trunc((ascent + descent) * lineSpacing + 0.5));
}

// Puts the draw context's font back however the caller leaves.
class FontRestorer {
public:
    explicit FontRestorer(IDraw& draw) : draw(draw), font(draw.getFont()) {}
    ~FontRestorer() {
        if (font)
            draw.setFont(font);
    }
    FontRestorer(const FontRestorer&) = delete;
    FontRestorer& operator=(const FontRestorer&) = delete;

private:
    IDraw& draw;
    P<IFont> font;
};

}  // namespace

CSize CTextTools::measureLine(const std::u16string& line, const std::vector<TextStyleRun>& runs, int32_t& ascent,
                              int32_t& descent) {
    if (runs.empty()) {
        const CSize size = draw.getTextExtent(fromU16(line));
        const P<IFont> font = draw.getFont();
        ascent = font ? font->getAscent() : 0;
        descent = font ? font->getDescent() + font->getExternalLeading() : 0;
        return size;
    }
    FontRestorer restorer(draw);
    const P<IFont> current = draw.getFont();
    int32_t width = 0;
    ascent = 0;
    descent = 0;
    for (const TextStyleRun& run : runs) {
        const P<IFont> font = run.font ? run.font : current;
        if (font) {
            draw.setFont(font);
            ascent = std::max(ascent, font->getAscent());
            descent = std::max(descent, font->getDescent() + font->getExternalLeading());
        }
        const auto from = static_cast<size_t>(std::clamp<int32_t>(run.start, 0, static_cast<int32_t>(line.size())));
        width += draw.getTextExtent(fromU16(line.substr(from, static_cast<size_t>(std::max(run.length, 0))))).width;
    }
    return CSize(width, ascent + descent);
}

std::vector<TextStyleRun> CTextTools::runsOfLine(const ITextStyleRuns* runs, int32_t start, int32_t length) {
    if (!runs || runs->isEmpty())
        return {};
    return runs->getRunsIn(start, length);
}

CTextTools::Line CTextTools::nextLine(const std::u16string& text, const ITextStyleRuns* runs, int32_t& position,
                                      int32_t maximumWidth) {
    Line line;
    const auto length = static_cast<int32_t>(text.size());
    if (position >= length) {
        position = length;
        return line;
    }
    const int32_t start = position;
    int32_t scan = position;
    bool haveFitting = false;
    while (true) {
        int32_t breakAt = scan;
        while (breakAt < length && !isBreak(text[static_cast<size_t>(breakAt)]))
            ++breakAt;
        Line candidate;
        candidate.text = text.substr(static_cast<size_t>(start), static_cast<size_t>(breakAt - start));
        candidate.runs = runsOfLine(runs, start, breakAt - start);
        candidate.width = measureLine(candidate.text, candidate.runs, candidate.ascent, candidate.descent).width;
        const int32_t afterBreak = breakAt < length ? breakAt + 1 : length;
        if (candidate.width > maximumWidth) {
            if (haveFitting) {
                // The fitting candidate's break character already moved the position.
                line.ascent = candidate.ascent;
                line.descent = candidate.descent;
                return line;
            }
            position = afterBreak;
            return candidate;
        }
        const int32_t ascent = candidate.ascent;
        const int32_t descent = candidate.descent;
        line = std::move(candidate);
        line.ascent = ascent;
        line.descent = descent;
        haveFitting = true;
        position = afterBreak;
        if (breakAt >= length)
            return line;
        const char16_t ch = text[static_cast<size_t>(breakAt)];
        if (ch == u'\r' || ch == u'\n') {
            const char16_t pair = ch == u'\r' ? u'\n' : u'\r';
            if (position < length && text[static_cast<size_t>(position)] == pair)
                ++position;
            return line;
        }
        scan = afterBreak;
    }
}

int32_t CTextTools::measureTextBlock(const String& text, const ITextStyleRuns* runs, int32_t maximumWidth,
                                     int32_t& width, double lineSpacing, int32_t& height) {
    const std::u16string units = toU16(text);
    if (maximumWidth <= 0 || units.empty()) {
        width = 0;
        height = draw.getTextExtent(String(u"")).height;
        return 1;
    }
    int32_t lines = 0;
    width = 0;
    height = 0;
    int32_t position = 0;
    const auto length = static_cast<int32_t>(units.size());
    while (position < length) {
        const Line line = nextLine(units, runs, position, maximumWidth);
        ++lines;
        width = std::max(width, line.width);
        height += spacedHeight(line.ascent, line.descent, lineSpacing);
    }
    return lines;
}

int32_t CTextTools::measureTextHeight(const String& text, const ITextStyleRuns* runs, int32_t maximumWidth,
                                      int32_t& width, double lineSpacing) {
    int32_t height = 0;
    measureTextBlock(text, runs, maximumWidth, width, lineSpacing, height);
    return height;
}

void CTextTools::drawTextBlock(IDraw& target, const CRect& rect, const String& text, const ITextStyleRuns* runs,
                               double lineSpacing, double horizontal, double vertical, bool clip) {
    if (clip)
        target.pushClip(rect);
    try {
        FontRestorer restorer(target);
        int32_t top = rect.y;
        if (vertical != 0.0) {
            int32_t blockWidth = 0;
            const int32_t blockHeight = measureTextHeight(text, runs, rect.width, blockWidth, 1.0);
            top += static_cast<int32_t>(std::trunc((rect.height - blockHeight) * vertical));
        }
        const bool plain = !runs || runs->isEmpty();
        if (plain) {
            if (const P<IFont> font = draw.getFont())
                target.setFont(font);
        }
        const std::u16string units = toU16(text);
        const auto length = static_cast<int32_t>(units.size());
        int32_t position = 0;
        while (position < length) {
            const Line line = nextLine(units, runs, position, rect.width);
            if (line.runs.empty()) {
                target.drawAlignedText(CRect(rect.x, top, rect.width, rect.height), fromU16(line.text), horizontal,
                                       0.0, false);
            } else {
                int32_t left = rect.x + static_cast<int32_t>(std::trunc((rect.width - line.width) * horizontal));
                const P<IFont> current = target.getFont();
                for (const TextStyleRun& run : line.runs) {
                    target.setFont(run.font ? run.font : current);
                    const auto from = static_cast<size_t>(std::max(run.start, 0));
                    const String piece = fromU16(line.text.substr(from, static_cast<size_t>(std::max(run.length, 0))));
                    target.drawText(CPoint(left, top), piece);
                    left += target.getTextExtent(piece).width;
                }
                target.setFont(current);
            }
            top += spacedHeight(line.ascent, line.descent, lineSpacing);
        }
    } catch (...) {
        if (clip)
            target.popClip();
        throw;
    }
    if (clip)
        target.popClip();
}

}  // namespace zimra::gui
