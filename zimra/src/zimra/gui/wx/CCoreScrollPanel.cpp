// The scroll panel over a wx window with native scroll bars.
#include "zimra/gui/wx/CCoreScrollPanel.h"

#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include "ControlSupport.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {

namespace {

int32_t scrollMetricOr(wxSystemMetric which, wxWindow* window, int32_t fallback) {
    const int value = wxSystemSettings::GetMetric(which, window);
    return value > 0 ? value : fallback;
}

// One step of `fraction` of `extent`, at least a pixel.
int32_t scrollLineStep(int32_t extent, double fraction) {
    const auto step = static_cast<int32_t>(extent * fraction);
    return step == 0 ? 1 : step;
}

int32_t clampScroll(int32_t value, int32_t maximum) {
    return std::max(std::min(value, maximum), 0);
}

}  // namespace

ScrollBarMetrics ScrollBarMetrics::ofSystem(wxWindow* window) {
    ScrollBarMetrics metrics;
    metrics.verticalBarWidth = scrollMetricOr(wxSYS_VSCROLL_X, window, metrics.verticalBarWidth);
    metrics.horizontalBarHeight = scrollMetricOr(wxSYS_HSCROLL_Y, window, metrics.horizontalBarHeight);
    // Themes without arrow buttons give no arrow sizes: the bar's thickness stands in.
    metrics.horizontalArrowWidth = scrollMetricOr(wxSYS_HSCROLL_ARROW_X, window, metrics.horizontalBarHeight);
    metrics.verticalArrowHeight = scrollMetricOr(wxSYS_VSCROLL_ARROW_Y, window, metrics.verticalBarWidth);
    return metrics;
}

CCoreScrollPanel::CCoreScrollPanel(IScrollPanel* owner, wxWindow* handle, IWindowSystem* windowSystem,
                                   const ScrollBarMetrics& metrics)
    : CCoreWindow(owner, handle, true, windowSystem), scrollOwner(owner), metrics(metrics) {
    if (handle) {
        const std::pair<wxEventTypeTag<wxScrollWinEvent>, int32_t> requests[] = {
            {wxEVT_SCROLLWIN_LINEUP, kLineBack},         {wxEVT_SCROLLWIN_LINEDOWN, kLineForward},
            {wxEVT_SCROLLWIN_PAGEUP, kPageBack},         {wxEVT_SCROLLWIN_PAGEDOWN, kPageForward},
            {wxEVT_SCROLLWIN_THUMBRELEASE, kThumbPosition}, {wxEVT_SCROLLWIN_THUMBTRACK, kThumbTrack},
            {wxEVT_SCROLLWIN_TOP, kToStart},             {wxEVT_SCROLLWIN_BOTTOM, kToEnd}};
        for (const auto& [type, code] : requests) {
            handle->Bind(type, [this, alive = alive, code = code](wxScrollWinEvent& event) {
                if (*alive)
                    scrollRequest(event.GetOrientation() == wxVERTICAL, code, event.GetPosition());
            });
        }
    }
    if (!owner)
        return;
    wheelScrolling = owner->isWheelScrolling();
    setScrollMode(owner->getScrollMode());
    updateScrollBars();
}

CCoreScrollPanel::~CCoreScrollPanel() {
    *alive = false;
}

CSize CCoreScrollPanel::viewportFor(int32_t mode, const CSize& panel, const CSize& content, const CSize& top,
                                    const ScrollBarMetrics& m) {
    CSize viewport(panel.width, panel.height - top.height);
    bool horizontal = false;
    bool vertical = false;
    for (int pass = 0; pass < 2; ++pass) {
        if ((viewport.width < content.width || viewport.width < top.width) && !horizontal &&
            (mode == 1 || mode == 3)) {
            viewport.height -= m.horizontalBarHeight;
            horizontal = true;
        }
        if (viewport.height < content.height && !vertical && (mode == 2 || mode == 3)) {
            viewport.width -= m.verticalBarWidth;
            vertical = true;
        }
    }
    return viewport;
}

CSize CCoreScrollPanel::contentSize() {
    const P<ILayoutItem> content = scrollOwner ? scrollOwner->getContentPanel() : P<ILayoutItem>();
    return content ? content->getSize() : CSize();
}

CSize CCoreScrollPanel::topSize() {
    const P<ILayoutItem> top = scrollOwner ? scrollOwner->getTopPanel() : P<ILayoutItem>();
    return top ? top->getSize() : CSize();
}

LayoutInfo CCoreScrollPanel::contentHint(int32_t kind) {
    const P<ILayoutItem> content = scrollOwner ? scrollOwner->getContentPanel() : P<ILayoutItem>();
    if (content)
        return content->computeLayoutInfo(kind);
    return kind == 2 ? LayoutInfo(-1, -1, true, true) : LayoutInfo(0, 0, true, true);
}

LayoutInfo CCoreScrollPanel::topHint(int32_t kind) {
    const P<ILayoutItem> top = scrollOwner ? scrollOwner->getTopPanel() : P<ILayoutItem>();
    if (top)
        return top->computeLayoutInfo(kind);
    return kind == 2 ? LayoutInfo(-1, -1, true, true) : LayoutInfo(0, 0, true, true);
}

void CCoreScrollPanel::setScrollMode(int32_t mode) {
    // GTK gives a window its bars at creation: the panel has both and shows them as the sizes need.
    scrollMode = mode;
    updateScrollBars();
}

void CCoreScrollPanel::setScrollPosition(const CPoint& position) {
    if (wxWindow* window = getNativeWindow()) {
        window->SetScrollPos(wxHORIZONTAL, position.x, true);
        window->SetScrollPos(wxVERTICAL, position.y, true);
    }
}

void CCoreScrollPanel::updateHorizontalLineStep() {
    if (scrollOwner)
        lineStep.x = scrollLineStep(getViewportSize().width, scrollOwner->getHorizontalLineFraction());
}

void CCoreScrollPanel::updateVerticalLineStep() {
    if (scrollOwner)
        lineStep.y = scrollLineStep(getViewportSize().height, scrollOwner->getVerticalLineFraction());
}

CSize CCoreScrollPanel::getViewportSize() {
    return viewportFor(scrollMode, getSize(), contentSize(), topSize(), metrics);
}

CSize CCoreScrollPanel::getViewportSizeFor(const CSize& size) {
    return viewportFor(scrollMode, size, contentHint(0).size(), topHint(0).size(), metrics);
}

void CCoreScrollPanel::updateScrollBars() {
    const CSize viewport = getViewportSize();
    const CSize content = contentSize();
    if (scrollOwner) {
        lineStep.x = scrollLineStep(viewport.width, scrollOwner->getHorizontalLineFraction());
        lineStep.y = scrollLineStep(viewport.height, scrollOwner->getVerticalLineFraction());
    }
    pageStep = CPoint(8 * viewport.width / 10, 8 * viewport.height / 10);
    maxScroll = CPoint(content.width >= viewport.width ? content.width - viewport.width : 0,
                       content.height >= viewport.height ? content.height - viewport.height : 0);
    horizontalBarShown = viewport.width < content.width;
    verticalBarShown = viewport.height < content.height;
    if (wxWindow* window = getNativeWindow()) {
        // GTK shows a bar exactly while its range exceeds its page; an empty range hides it.
        if (horizontalBarShown)
            window->SetScrollbar(wxHORIZONTAL, window->GetScrollPos(wxHORIZONTAL), viewport.width, content.width);
        else
            window->SetScrollbar(wxHORIZONTAL, 0, 0, 0);
        if (verticalBarShown)
            window->SetScrollbar(wxVERTICAL, window->GetScrollPos(wxVERTICAL), viewport.height, content.height);
        else
            window->SetScrollbar(wxVERTICAL, 0, 0, 0);
    }
    if (!scrollOwner)
        return;
    const CPoint position = scrollOwner->getScrollPosition();
    if (position.x > maxScroll.x)
        scrollOwner->setScrollPosition(CPoint(maxScroll.x, std::min(position.y, maxScroll.y)));
    else if (position.y > maxScroll.y)
        scrollOwner->setScrollPosition(CPoint(position.x, maxScroll.y));
}

void CCoreScrollPanel::scrollRequest(bool vertical, int32_t request, int32_t trackPosition) {
    if (!scrollOwner)
        return;
    const CPoint position = scrollOwner->getScrollPosition();
    int32_t value = vertical ? position.y : position.x;
    const int32_t line = vertical ? lineStep.y : lineStep.x;
    const int32_t page = vertical ? pageStep.y : pageStep.x;
    switch (request) {
        case kLineBack:
            value -= line;
            break;
        case kLineForward:
            value += line;
            break;
        case kPageBack:
            value -= page;
            break;
        case kPageForward:
            value += page;
            break;
        case kThumbPosition:
        case kThumbTrack:
            value = trackPosition;
            break;
        default:
            break;
    }
    CPoint next = position;
    if (vertical)
        next.y = value;
    else
        next.x = value;
    next.x = clampScroll(next.x, maxScroll.x);
    next.y = clampScroll(next.y, maxScroll.y);
    scrollOwner->setScrollPosition(next);
}

void CCoreScrollPanel::wheelTurned(int32_t delta) {
    if (!wheelScrolling || !scrollOwner)
        return;
    const CPoint position = scrollOwner->getScrollPosition();
    const int32_t moved = position.y - static_cast<int32_t>(lineStep.y * (delta / 120.0));
    scrollOwner->setScrollPosition(CPoint(position.x, clampScroll(moved, maxScroll.y)));
}

LayoutInfo CCoreScrollPanel::naturalSize(int32_t mode, const LayoutInfo& content, const LayoutInfo& top,
                                         const ScrollBarMetrics& m) {
    const bool bothWidths = content.widthValid && top.widthValid;
    switch (mode) {
        case 1:
            return LayoutInfo(2 * m.horizontalArrowWidth, top.height + content.height + m.horizontalBarHeight, true,
                              content.heightValid);
        case 2:
            return LayoutInfo(std::max(top.width, content.width) + m.verticalBarWidth,
                              top.height + 2 * m.verticalArrowHeight, bothWidths, top.heightValid);
        case 3:
            return LayoutInfo(2 * m.horizontalArrowWidth + m.verticalBarWidth,
                              m.horizontalBarHeight + top.height + 2 * m.verticalArrowHeight, true, top.heightValid);
        default:
            return LayoutInfo(std::max(top.width, content.width), top.height + content.height, bothWidths,
                              content.heightValid);
    }
}

LayoutInfo CCoreScrollPanel::largestSize(const LayoutInfo& content, const LayoutInfo& top) {
    LayoutInfo result = content;
    const bool topWidthLimited = top.width != -1;
    if ((topWidthLimited && (content.width == -1 || content.width > top.width)) ||
        (top.width == -1 && content.width == -1)) {
        result.width = top.width;
        result.widthValid = top.widthValid;
    }
    if (top.height != -1 && content.height == -1) {
        result.height = top.height - 1;
        if (!top.widthValid)
            result.widthValid = false;
    }
    result.heightValid = content.heightValid;
    return result;
}

LayoutInfo CCoreScrollPanel::computeSize(int32_t kind) {
    if (kind == 2)
        return largestSize(contentHint(2), topHint(2));
    return naturalSize(kind == 0 ? scrollMode : 0, contentHint(kind), topHint(kind), metrics);
}

CSize CCoreScrollPanel::windowSizeForClientSize(const CSize& size) {
    // The panel has no border: only the room of a bar that may come and go is added.
    if (scrollMode == 2)
        return CSize(size.width + metrics.verticalBarWidth,
                     std::max(size.height, topSize().height + 2 * metrics.verticalArrowHeight));
    if (scrollMode == 1)
        return CSize(std::max(size.width, 2 * metrics.horizontalArrowWidth),
                     size.height + metrics.horizontalBarHeight);
    return size;
}

P<ICoreScrollPanel> CCoreScrollPanelFactory::create(IScrollPanel* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* window = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxBORDER_NONE | wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN);
    // wx calls the handlers bound last first: bound before the core window's own, this one runs after the
    // window's wheel handlers have heard the turn. It takes the turn either way, as GTK would otherwise move
    // the bars without asking the owner.
    window->Bind(wxEVT_MOUSEWHEEL, [window](wxMouseEvent& event) {
        auto* panel = dynamic_cast<CCoreScrollPanel*>(CCoreWindow::fromHandle(window));
        if (!panel) {
            event.Skip();
            return;
        }
        if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
            panel->wheelTurned(event.GetWheelRotation());
    });
    window->Show(owner->isVisible());
    return P<ICoreScrollPanel>(
        zimra::create<CCoreScrollPanel>(owner, window, windowSystem, ScrollBarMetrics::ofSystem(window)).get());
}

P<ICoreScrollContentPanel> CCoreScrollContentPanelFactory::create(IWindow* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* window = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN);
    window->Show(owner->isVisible());
    return P<ICoreScrollContentPanel>(zimra::create<CCoreScrollContentPanel>(owner, window, true, windowSystem).get());
}

P<ICoreScrollTopPanel> CCoreScrollTopPanelFactory::create(IWindow* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* window = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN);
    window->Show(owner->isVisible());
    return P<ICoreScrollTopPanel>(zimra::create<CCoreScrollTopPanel>(owner, window, true, windowSystem).get());
}

}  // namespace zimra::gui::wx
