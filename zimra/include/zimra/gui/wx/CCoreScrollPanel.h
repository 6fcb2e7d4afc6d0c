// The scroll panel over a wx window with native scroll bars, and its two plain sub-panels.
#pragma once

#include <memory>

#include "zimra/gui/ICoreScrollPanel.h"
#include "zimra/gui/wx/CCoreWindow.h"

namespace zimra::gui::wx {

// The room scroll bars take: the thickness of each bar and the length of the arrow buttons at its ends.
struct ScrollBarMetrics {
    int32_t verticalBarWidth = 16;
    int32_t horizontalBarHeight = 16;
    int32_t horizontalArrowWidth = 16;
    int32_t verticalArrowHeight = 16;

    // The theme's values where it gives them.
    static ScrollBarMetrics ofSystem(wxWindow* window);
};

class CCoreScrollPanel : public CCoreWindow, public virtual ICoreScrollPanel {
public:
    // Scroll requests from a bar.
    static constexpr int32_t kLineBack = 0;
    static constexpr int32_t kLineForward = 1;
    static constexpr int32_t kPageBack = 2;
    static constexpr int32_t kPageForward = 3;
    static constexpr int32_t kThumbPosition = 4;
    static constexpr int32_t kThumbTrack = 5;
    static constexpr int32_t kToStart = 6;
    static constexpr int32_t kToEnd = 7;

    // `owner` may be null only where nothing asks it (tests of the computations).
    CCoreScrollPanel(IScrollPanel* owner, wxWindow* handle, IWindowSystem* windowSystem,
                     const ScrollBarMetrics& metrics);
    ~CCoreScrollPanel() override;

    void setScrollMode(int32_t mode) override;
    void setScrollPosition(const CPoint& position) override;
    void updateHorizontalLineStep() override;
    void updateVerticalLineStep() override;
    void setWheelScrolling(bool value) override { wheelScrolling = value; }
    CSize getViewportSize() override;
    CSize getViewportSizeFor(const CSize& size) override;
    void updateScrollBars() override;

    LayoutInfo computeSize(int32_t kind) override;
    CSize windowSizeForClientSize(const CSize& size) override;

    // A request of a bar (`vertical` says which); the track position counts only for thumb requests. The
    // owner is given the resulting position, clamped into range.
    void scrollRequest(bool vertical, int32_t request, int32_t trackPosition);
    // A turn of the wheel in 120ths of a notch, positive away from the user.
    void wheelTurned(int32_t delta);

    int32_t getScrollMode() const { return scrollMode; }
    CPoint getLineStep() const { return lineStep; }
    CPoint getPageStep() const { return pageStep; }
    CPoint getMaxScroll() const { return maxScroll; }
    bool isHorizontalBarShown() const { return horizontalBarShown; }
    bool isVerticalBarShown() const { return verticalBarShown; }

    // The part of the content a panel of `panel` shows with a top panel of `top` above it: each bar that
    // the mode allows takes its room when the content does not fit, also when the other bar made it so.
    static CSize viewportFor(int32_t mode, const CSize& panel, const CSize& content, const CSize& top,
                             const ScrollBarMetrics& metrics);
    // The natural size of kind 0 or 1 in `mode`, from the content's and top panel's hints of that kind.
    static LayoutInfo naturalSize(int32_t mode, const LayoutInfo& content, const LayoutInfo& top,
                                  const ScrollBarMetrics& metrics);
    // The largest size from the content's and top panel's largest sizes (-1: none).
    static LayoutInfo largestSize(const LayoutInfo& content, const LayoutInfo& top);

private:
    CSize contentSize();
    CSize topSize();
    LayoutInfo contentHint(int32_t kind);
    LayoutInfo topHint(int32_t kind);

    IScrollPanel* scrollOwner;
    ScrollBarMetrics metrics;
    CPoint lineStep;
    CPoint pageStep;
    int32_t scrollMode = 0;
    bool wheelScrolling = false;
    CPoint maxScroll;
    bool horizontalBarShown = false;
    bool verticalBarShown = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Plain windows of their own; the owner of the scroll panel places them.
class CCoreScrollContentPanel : public CCoreWindow, public virtual ICoreScrollContentPanel {
public:
    using CCoreWindow::CCoreWindow;
};

class CCoreScrollTopPanel : public CCoreWindow, public virtual ICoreScrollTopPanel {
public:
    using CCoreWindow::CCoreWindow;
};

class CCoreScrollPanelFactory : public CObject, public virtual ICoreScrollPanelFactory {
public:
    explicit CCoreScrollPanelFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreScrollPanel> create(IScrollPanel* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

class CCoreScrollContentPanelFactory : public CObject, public virtual ICoreScrollContentPanelFactory {
public:
    explicit CCoreScrollContentPanelFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreScrollContentPanel> create(IWindow* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

class CCoreScrollTopPanelFactory : public CObject, public virtual ICoreScrollTopPanelFactory {
public:
    explicit CCoreScrollTopPanelFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreScrollTopPanel> create(IWindow* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
