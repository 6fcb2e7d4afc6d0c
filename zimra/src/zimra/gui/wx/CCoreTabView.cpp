// A tab view over a tab row of our own.
#include "zimra/gui/wx/CCoreTabView.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

#include "ControlSupport.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {

namespace {

constexpr int kTabPadding = 10;
// The frame around the page area and the gap inside it.
constexpr int kPageInset = 2;

}  // namespace

CTabRow::CTabRow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { paint(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        clicked(event.GetPosition());
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { key(event); });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Refresh();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        Refresh();
    });
}

void CTabRow::insert(int index, const wxString& text) {
    index = std::clamp(index, 0, count());
    titles.insert(titles.begin() + index, text);
    if (selected >= index)
        ++selected;
    Refresh();
}

void CTabRow::remove(int index) {
    if (index < 0 || index >= count())
        return;
    titles.erase(titles.begin() + index);
    if (selected == index)
        selected = -1;
    else if (selected > index)
        --selected;
    Refresh();
}

void CTabRow::setTitle(int index, const wxString& text) {
    if (index < 0 || index >= count())
        return;
    titles[static_cast<size_t>(index)] = text;
    Refresh();
}

void CTabRow::select(int index) {
    selected = index >= 0 && index < count() ? index : -1;
    Refresh();
}

int CTabRow::rowHeight() const {
    return GetCharHeight() + 2 * 5;
}

wxRect CTabRow::tabRect(int index) const {
    int x = 2;
    for (int i = 0; i < count(); ++i) {
        const int width = GetTextExtent(titles[static_cast<size_t>(i)]).x + 2 * kTabPadding;
        if (i == index)
            return wxRect(x, 0, width, rowHeight());
        x += width;
    }
    return wxRect();
}

wxRect CTabRow::pageArea(const wxSize& window) const {
    const int top = rowHeight() + kPageInset;
    return wxRect(kPageInset, top, std::max(0, window.x - 2 * kPageInset), std::max(0, window.y - top - kPageInset));
}

wxSize CTabRow::windowSizeFor(const wxSize& page) const {
    return wxSize(page.x + 2 * kPageInset, page.y + rowHeight() + 2 * kPageInset);
}

void CTabRow::paint() {
    wxAutoBufferedPaintDC dc(this);
    const wxColour face = GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
    const wxColour page = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    const wxSize size = GetClientSize();
    const int row = rowHeight();
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    dc.SetPen(wxPen(shadow));
    dc.SetBrush(wxBrush(page));
    dc.DrawRectangle(0, row - 1, size.x, size.y - row + 1);
    dc.SetFont(GetFont());
    dc.SetTextForeground(text);
    for (int i = 0; i < count(); ++i) {
        wxRect tab = tabRect(i);
        const bool chosen = i == selected;
        if (!chosen) {
            tab.y += 3;
            tab.height -= 3;
        }
        dc.SetPen(wxPen(shadow));
        dc.SetBrush(wxBrush(chosen ? page : face.ChangeLightness(95)));
        dc.DrawRectangle(tab.x, tab.y, tab.width, tab.height + (chosen ? 1 : 0));
        if (chosen) {
            // The chosen tab opens onto its page.
            dc.SetPen(wxPen(page));
            dc.DrawLine(tab.x + 1, row - 1, tab.GetRight(), row - 1);
        }
        dc.DrawLabel(titles[static_cast<size_t>(i)], tab, wxALIGN_CENTRE);
        if (chosen && HasFocus()) {
            dc.SetPen(wxPen(text, 1, wxPENSTYLE_DOT));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(tab.Deflate(3));
        }
    }
}

void CTabRow::clicked(const wxPoint& point) {
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).Contains(point)) {
            SetFocus();
            choose(i);
            return;
        }
}

void CTabRow::key(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (count() > 0 && (code == WXK_LEFT || code == WXK_RIGHT)) {
        const int from = selected < 0 ? (code == WXK_RIGHT ? -1 : count()) : selected;
        choose(std::clamp(from + (code == WXK_RIGHT ? 1 : -1), 0, count() - 1));
        return;
    }
    event.Skip();
}

void CTabRow::choose(int index) {
    if (index == selected)
        return;
    select(index);
    if (onChosen)
        onChosen(selected);
}

CCoreTabView::CCoreTabView(ITabView* owner, CTabRow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem), tabView(owner) {
    if (owner)
        for (int32_t i = 0; i < owner->getTabCount(); ++i) {
            const P<ITab> tab = owner->getTab(i);
            insertTab(i, tab.get());
        }
    if (owner && handle)
        handle->select(owner->getSelectedIndex());
    const std::shared_ptr<bool> living = alive;
    if (handle)
        handle->onChosen = [this, living](int index) {
            if (*living)
                chosen(index);
        };
}

CCoreTabView::~CCoreTabView() {
    *alive = false;
}

CTabRow* CCoreTabView::row() {
    return dynamic_cast<CTabRow*>(getNativeWindow());
}

void CCoreTabView::insertTab(int32_t index, ITab* tab) {
    CTabRow* tabs = row();
    if (!tabs || !tab)
        return;
    tabs->insert(index, toWxString(tab->getTitle()));
    if (tabView)
        tabs->select(tabView->getSelectedIndex());
    ++tabCount;
}

void CCoreTabView::removeTab(ITab*, int32_t index) {
    CTabRow* tabs = row();
    if (!tabs || index < 0 || index >= tabs->count())
        return;
    tabs->remove(index);
    --tabCount;
}

void CCoreTabView::removeAllTabs() {
    while (tabCount > 0)
        removeTab(nullptr, 0);
}

void CCoreTabView::selectTab(ITab*, int32_t index) {
    if (CTabRow* tabs = row())
        tabs->select(index);
}

void CCoreTabView::updateTab(ITab* tab) {
    CTabRow* tabs = row();
    if (tabs && tab && tabView)
        tabs->setTitle(tabView->getTabIndex(tab), toWxString(tab->getTitle()));
}

void CCoreTabView::chosen(int index) {
    if (!tabView)
        return;
    const P<ITab> tab = index >= 0 ? tabView->getTab(index) : P<ITab>();
    tabView->selectionChanged(tab.get(), index);
}

void CCoreTabView::placePages(const CSize& size) {
    CTabRow* tabs = row();
    const P<ILayoutItem> pages = tabView ? tabView->getPageContainer() : P<ILayoutItem>();
    if (!tabs || !pages)
        return;
    const wxRect area = tabs->pageArea(wxSize(size.width, size.height));
    pages->setRect(CRect(area.x, area.y, area.width, area.height));
}

void CCoreTabView::setRect(const CRect& rect) {
    CCoreWindow::setRect(rect);
    placePages(CSize(rect.width, rect.height));
}

void CCoreTabView::setSize(const CSize& size) {
    CCoreWindow::setSize(size);
    placePages(size);
}

CSize CCoreTabView::windowSizeForClientSize(const CSize& size) {
    CTabRow* tabs = row();
    if (!tabs)
        return size;
    const wxSize window = tabs->windowSizeFor(wxSize(size.width, size.height));
    return CSize(window.x, window.y);
}

CSize CCoreTabView::clientSizeForWindowSize(const CSize& size) {
    CTabRow* tabs = row();
    if (!tabs)
        return size;
    const wxRect area = tabs->pageArea(wxSize(size.width, size.height));
    return CSize(area.width, area.height);
}

LayoutInfo CCoreTabView::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    CTabRow* tabs = row();
    if (!tabs)
        return LayoutInfo(0, 0, true, true);
    const wxRect last = tabs->tabRect(tabs->count() - 1);
    const CSize size = windowSizeForClientSize(CSize(0, 0));
    return LayoutInfo(std::max(size.width, last.GetRight() + 4), size.height, true, true);
}

P<ICoreTabView> CCoreTabViewFactory::create(ITabView* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* control = new CTabRow(parent);
    control->Show(owner->isVisible());
    return P<ICoreTabView>(zimra::create<CCoreTabView>(owner, control, windowSystem).get());
}

}  // namespace zimra::gui::wx
