// The core windows of a scroll panel: the outer window with the scroll bars, the scrolled content panel and
// the fixed top panel above it; the framework window that owns the outer one, and the factories.
#pragma once

#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/CSize.h"
#include "zimra/IValueList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/ILayoutItem.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

// The scroll position lives here: the panel asks for it and hands the owner new ones, and the owner moves the
// content and calls the core panel's setScrollPosition back.
class IScrollPanel : public virtual IWindow {
public:
    static constexpr int32_t kScrollNone = 0;
    static constexpr int32_t kScrollHorizontal = 1;
    static constexpr int32_t kScrollVertical = 2;
    static constexpr int32_t kScrollBoth = 3;

    virtual int32_t getScrollMode() = 0;
    virtual bool isWheelScrolling() = 0;
    // The share of the viewport one line step covers.
    virtual double getHorizontalLineFraction() = 0;
    virtual double getVerticalLineFraction() = 0;
    virtual CPoint getScrollPosition() = 0;
    virtual void setScrollPosition(const CPoint& position) = 0;
    // The top panel may be null.
    virtual P<ILayoutItem> getContentPanel() = 0;
    virtual P<ILayoutItem> getTopPanel() = 0;
};

class ICoreScrollPanel : public virtual ICoreWindow {
public:
    virtual void setScrollMode(int32_t mode) = 0;
    // Moves the thumbs only.
    virtual void setScrollPosition(const CPoint& position) = 0;
    virtual void updateHorizontalLineStep() = 0;
    virtual void updateVerticalLineStep() = 0;
    virtual void setWheelScrolling(bool wheelScrolling) = 0;
    // The visible part of the content for the current sizes.
    virtual CSize getViewportSize() = 0;
    // The same for a panel of the given size, from the minimum sizes of content and top panel.
    virtual CSize getViewportSizeFor(const CSize& size) = 0;
    virtual void updateScrollBars() = 0;
};

class ICoreScrollSubPanel : public virtual ICoreWindow {};
class ICoreScrollContentPanel : public virtual ICoreScrollSubPanel {};
class ICoreScrollTopPanel : public virtual ICoreScrollSubPanel {};

class ICoreScrollPanelFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreScrollPanelFactory";
    virtual P<ICoreScrollPanel> create(IScrollPanel* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreScrollContentPanelFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreScrollContentPanelFactory";
    virtual P<ICoreScrollContentPanel> create(IWindow* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreScrollTopPanelFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreScrollTopPanelFactory";
    virtual P<ICoreScrollTopPanel> create(IWindow* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
