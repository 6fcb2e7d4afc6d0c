// The core window of a tab view: a row of tabs over a page area. The owning tab view keeps the tabs, the
// selection and the page container; the core window shows the titles, reports the user's choice and places the
// page container over the page area.
#pragma once

#include <cstdint>

#include "zimra/IValueList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/ILayoutItem.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

class ITab : public virtual IBase {
public:
    virtual String getTitle() = 0;
};

class ITabView : public virtual IWindow {
public:
    virtual int32_t getTabCount() = 0;
    virtual P<ITab> getTab(int32_t index) = 0;
    virtual int32_t getTabIndex(ITab* tab) = 0;
    // -1 for none.
    virtual int32_t getSelectedIndex() = 0;
    // The user chose a tab (null and -1 for none).
    virtual void selectionChanged(ITab* tab, int32_t index) = 0;
    // Placed over the page area, in the tab view's client coordinates.
    virtual P<ILayoutItem> getPageContainer() = 0;
};

class ICoreTabView : public virtual ICoreWindow {
public:
    virtual void insertTab(int32_t index, ITab* tab) = 0;
    virtual void removeTab(ITab* tab, int32_t index) = 0;
    virtual void removeAllTabs() = 0;
    // The owner's choice; the owner is not told again.
    virtual void selectTab(ITab* tab, int32_t index) = 0;
    virtual void updateTab(ITab* tab) = 0;
};

class ICoreTabViewFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreTabViewFactory";
    virtual P<ICoreTabView> create(ITabView* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
