// A tab view over a tab row of our own: the page area below the tabs stays the framework's, whose page container
// is a child window placed over it. Unlike a GTK notebook, the row can show no tab as chosen.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/window.h>

#include "zimra/gui/ICoreTabView.h"
#include "zimra/gui/wx/CCoreWindow.h"

namespace zimra::gui::wx {

// Draws the titles in a row and a frame around the page area; a click or the arrow keys choose a tab.
class CTabRow : public wxWindow {
public:
    explicit CTabRow(wxWindow* parent);
    void insert(int index, const wxString& title);
    void remove(int index);
    void setTitle(int index, const wxString& title);
    int count() const { return static_cast<int>(titles.size()); }
    wxString title(int index) const { return titles.at(static_cast<size_t>(index)); }
    // -1: none.
    void select(int index);
    int selection() const { return selected; }
    int rowHeight() const;
    // Where the tab is drawn, in client coordinates.
    wxRect tabRect(int index) const;
    // The page area of a window of the size, and the window size for a page area.
    wxRect pageArea(const wxSize& window) const;
    wxSize windowSizeFor(const wxSize& page) const;
    // Told of a tab the user chose.
    std::function<void(int)> onChosen;
    bool AcceptsFocus() const override { return true; }

private:
    void paint();
    void clicked(const wxPoint& point);
    void key(wxKeyEvent& event);
    void choose(int index);

    std::vector<wxString> titles;
    int selected = -1;
};

class CCoreTabView : public CCoreWindow, public virtual ICoreTabView {
public:
    CCoreTabView(ITabView* owner, CTabRow* handle, IWindowSystem* windowSystem);
    ~CCoreTabView() override;

    void insertTab(int32_t index, ITab* tab) override;
    void removeTab(ITab* tab, int32_t index) override;
    void removeAllTabs() override;
    void selectTab(ITab* tab, int32_t index) override;
    void updateTab(ITab* tab) override;
    void setRect(const CRect& rect) override;
    void setSize(const CSize& size) override;
    CSize windowSizeForClientSize(const CSize& size) override;
    CSize clientSizeForWindowSize(const CSize& size) override;
    LayoutInfo computeSize(int32_t kind) override;

    int32_t getTabCount() const { return tabCount; }

private:
    CTabRow* row();
    void placePages(const CSize& size);
    void chosen(int index);

    ITabView* tabView;  // not counted
    int32_t tabCount = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreTabViewFactory : public CObject, public virtual ICoreTabViewFactory {
public:
    explicit CCoreTabViewFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreTabView> create(ITabView* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
