// A table over a virtual wxListCtrl in report view.
#include "zimra/gui/wx/CCoreTableView.h"

#include <wx/listctrl.h>

#include <algorithm>

#include "ControlSupport.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {

namespace {

// The list control of a table: every text comes from the table's owner at the moment it is drawn.
class CVirtualList : public wxListCtrl {
public:
    explicit CVirtualList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_SORT_HEADER) {}
    void setTable(CCoreTableView* value) { table = value; }

protected:
    wxString OnGetItemText(long item, long column) const override {
        if (!table)
            return wxString();
        return toWxString(table->cellText(static_cast<int32_t>(item), static_cast<int32_t>(column)));
    }

private:
    CCoreTableView* table = nullptr;
};

long toListState(int32_t state) {
    return ((state & kRowSelected) ? wxLIST_STATE_SELECTED : 0) | ((state & kRowFocused) ? wxLIST_STATE_FOCUSED : 0);
}

int32_t fromListState(long state) {
    return ((state & wxLIST_STATE_SELECTED) ? kRowSelected : 0) | ((state & wxLIST_STATE_FOCUSED) ? kRowFocused : 0);
}

}  // namespace

wxListCtrl* CCoreTableView::createListControl(wxWindow* parent) {
    return new CVirtualList(parent);
}

CCoreTableView::CCoreTableView(ITableView* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem), tableOwner(owner) {
    if (auto* virtualList = dynamic_cast<CVirtualList*>(handle))
        virtualList->setTable(this);
    if (!owner)
        return;
    for (const auto& entry : owner->getRowClickListeners())
        rowClickListeners.add(entry.get(), entry.isOwning());
    for (int32_t i = 0; i < owner->getColumnCount(); ++i) {
        const P<ITableColumn> column = owner->getColumn(i);
        columnInserted(i, column.get());
    }
    syncRowCount();
    bindWhileAlive<wxListEvent>(handle, wxEVT_LIST_ITEM_SELECTED, alive,
                                [this](wxListEvent& event) { reportState(static_cast<int32_t>(event.GetIndex()), kRowSelected); });
    bindWhileAlive<wxListEvent>(handle, wxEVT_LIST_ITEM_DESELECTED, alive,
                                [this](wxListEvent& event) { reportState(static_cast<int32_t>(event.GetIndex()), kRowSelected); });
    bindWhileAlive<wxListEvent>(handle, wxEVT_LIST_ITEM_FOCUSED, alive,
                                [this](wxListEvent& event) { reportState(static_cast<int32_t>(event.GetIndex()), kRowFocused); });
    bindWhileAlive<wxListEvent>(handle, wxEVT_LIST_ITEM_ACTIVATED, alive,
                                [this](wxListEvent& event) { activated(static_cast<int32_t>(event.GetIndex())); });
}

CCoreTableView::~CCoreTableView() {
    *alive = false;
    if (auto* virtualList = dynamic_cast<CVirtualList*>(getNativeWindow()))
        virtualList->setTable(nullptr);
}

wxListCtrl* CCoreTableView::list() {
    return dynamic_cast<wxListCtrl*>(getNativeWindow());
}

String CCoreTableView::cellText(int32_t row, int32_t column) {
    if (!tableOwner || column < 0 || column >= static_cast<int32_t>(subItems.size()) || row < 0 ||
        row >= tableOwner->getRowCount())
        return String("");
    return tableOwner->getCellText(row, subItems[static_cast<size_t>(column)]);
}

void CCoreTableView::syncRowCount() {
    if (wxListCtrl* control = list()) {
        control->SetItemCount(tableOwner ? tableOwner->getRowCount() : 0);
        control->Refresh();
    }
}

void CCoreTableView::ensureVisible(int32_t row) {
    if (wxListCtrl* control = list(); control && row >= 0 && row < control->GetItemCount())
        control->EnsureVisible(row);
}

void CCoreTableView::fitColumn(int32_t index) {
    wxListCtrl* control = list();
    if (!control || index < 0 || index >= static_cast<int32_t>(columns.size()))
        return;
    ITableColumn* column = columns[static_cast<size_t>(index)].get();
    // A virtual list measures the rows it shows and the header, never every row.
    control->SetColumnWidth(index, column->getSizing() == ITableColumn::kFitToContent ? wxLIST_AUTOSIZE_USEHEADER
                                                                                     : column->getWidth());
}

void CCoreTableView::columnInserted(int32_t index, ITableColumn* column) {
    if (!column)
        return;
    index = std::clamp(index, 0, static_cast<int32_t>(subItems.size()));
    subItems.insert(subItems.begin() + index, column->getSubItemIndex());
    columns.insert(columns.begin() + index, P<ITableColumn>(column));
    if (wxListCtrl* control = list())
        control->InsertColumn(index, toWxString(column->getTitle()));
    fitColumn(index);
}

void CCoreTableView::columnRemoved(ITableColumn*, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(subItems.size()))
        return;
    subItems.erase(subItems.begin() + index);
    columns.erase(columns.begin() + index);
    if (wxListCtrl* control = list())
        control->DeleteColumn(index);
}

void CCoreTableView::allColumnsRemoved() {
    while (!subItems.empty())
        columnRemoved(nullptr, 0);
}

void CCoreTableView::columnMoved(int32_t newIndex, ITableColumn* column, int32_t oldIndex) {
    columnRemoved(column, oldIndex);
    columnInserted(newIndex, column);
}

void CCoreTableView::columnChanged(ITableColumn* column) {
    const auto it = std::find_if(columns.begin(), columns.end(), [column](const P<ITableColumn>& c) { return c.get() == column; });
    if (it == columns.end())
        return;
    const int32_t index = static_cast<int32_t>(it - columns.begin());
    subItems[static_cast<size_t>(index)] = column->getSubItemIndex();
    if (wxListCtrl* control = list()) {
        wxListItem item;
        item.SetText(toWxString(column->getTitle()));
        control->SetColumn(index, item);
    }
    fitColumn(index);
    if (wxListCtrl* control = list())
        control->Refresh();
}

void CCoreTableView::rowInserted(int32_t) {
    syncRowCount();
}

void CCoreTableView::rowRemoved(int32_t) {
    syncRowCount();
}

void CCoreTableView::allRowsRemoved() {
    if (wxListCtrl* control = list())
        control->DeleteAllItems();
    syncRowCount();
}

void CCoreTableView::rowMoved(int32_t newIndex, int32_t oldIndex) {
    if (wxListCtrl* control = list()) {
        control->RefreshItems(std::min(newIndex, oldIndex), std::max(newIndex, oldIndex));
    }
}

void CCoreTableView::rowChanged(int32_t row) {
    if (wxListCtrl* control = list(); control && row >= 0 && row < control->GetItemCount())
        control->RefreshItem(row);
}

void CCoreTableView::setRowState(int32_t row, int32_t state, int32_t mask) {
    wxListCtrl* control = list();
    if (!control || row < 0 || row >= control->GetItemCount())
        return;
    stateGuard = true;
    control->SetItemState(row, toListState(state), toListState(mask));
    stateGuard = false;
}

int32_t CCoreTableView::getRowState(int32_t row) {
    wxListCtrl* control = list();
    if (!control || row < 0 || row >= control->GetItemCount())
        return 0;
    return fromListState(control->GetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED));
}

std::vector<int32_t> CCoreTableView::getSelectedRows() {
    std::vector<int32_t> rows;
    wxListCtrl* control = list();
    if (!control)
        return rows;
    for (long i = control->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = control->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int32_t>(i));
    return rows;
}

void CCoreTableView::swapStates(int32_t a, int32_t b) {
    const int32_t stateA = getRowState(a);
    const int32_t stateB = getRowState(b);
    const int32_t all = kRowSelected | kRowFocused;
    setRowState(a, stateB, all);
    setRowState(b, stateA, all);
}

// The owner keeps the rows, so the owner moves them; the control only follows with the selection.
void CCoreTableView::moveSelectedRowsUp() {
    if (!tableOwner)
        return;
    int32_t firstFree = 0;
    for (const int32_t row : getSelectedRows()) {
        if (row > firstFree) {
            tableOwner->moveRow(row, row - 1);
            swapStates(row, row - 1);
            rowMoved(row - 1, row);
            firstFree = row;
        } else {
            firstFree = row + 1;
        }
    }
}

void CCoreTableView::moveSelectedRowsDown() {
    if (!tableOwner)
        return;
    std::vector<int32_t> selected = getSelectedRows();
    int32_t lastFree = tableOwner->getRowCount() - 1;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const int32_t row = *it;
        if (row < lastFree) {
            tableOwner->moveRow(row, row + 1);
            swapStates(row, row + 1);
            rowMoved(row + 1, row);
            lastFree = row;
        } else {
            lastFree = row - 1;
        }
    }
}

void CCoreTableView::reportState(int32_t row, int32_t changed) {
    if (stateGuard || !tableOwner)
        return;
    tableOwner->rowStateChanged(row, row >= 0 ? getRowState(row) : 0, changed);
}

void CCoreTableView::activated(int32_t row) {
    if (!tableOwner)
        return;
    rowClickListeners.notify([this, row](ITableViewRowClickListener& listener) { listener.rowClicked(tableOwner, row); });
}

void CCoreTableView::addRowClickListener(const P<ITableViewRowClickListener>& listener) {
    rowClickListeners.add(listener.get(), true);
}

void CCoreTableView::addRowClickListenerFrail(ITableViewRowClickListener* listener) {
    rowClickListeners.add(listener, false);
}

void CCoreTableView::removeRowClickListener(ITableViewRowClickListener* listener) {
    rowClickListeners.remove(listener);
}

LayoutInfo CCoreTableView::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    int32_t width = 0;
    if (wxListCtrl* control = list())
        for (int32_t i = 0; i < control->GetColumnCount(); ++i)
            width += control->GetColumnWidth(i);
    const int32_t line = measureText(String(""), P<IFont>()).height;
    return LayoutInfo(width + 4, line * 5 + 4, true, true);
}

P<ICoreTableView> CCoreTableViewFactory::create(ITableView* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    wxListCtrl* control = CCoreTableView::createListControl(parent);
    control->Show(owner->isVisible());
    return P<ICoreTableView>(zimra::create<CCoreTableView>(owner, control, windowSystem).get());
}

}  // namespace zimra::gui::wx
