// A table over a virtual wxListCtrl in report view.
#include "zimra/gui/wx/CCoreTableView.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "ControlSupport.h"
#include "zimra/CCastError.h"
#include "zimra/Create.h"
#include "zimra/IURI.h"
#include "zimra/gui/wx/SystemBitmaps.h"

namespace zimra::gui::wx {

namespace {

// The list control of a table: every text comes from the table's owner at the moment it is drawn.
class CVirtualList : public wxListCtrl {
public:
    explicit CVirtualList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_SORT_HEADER),
          initialBackground(GetBackgroundColour()) {}
    void setTable(CCoreTableView* value) { table = value; }
    // The colour the control had before anyone set one.
    const wxColour initialBackground;

protected:
    wxString OnGetItemText(long item, long column) const override {
        if (!table)
            return wxString();
        return toWxString(table->cellText(static_cast<int32_t>(item), static_cast<int32_t>(column)));
    }
    int OnGetItemImage(long item) const override { return table ? table->rowImage(static_cast<int32_t>(item)) : -1; }

private:
    CCoreTableView* table = nullptr;
};

long toListState(int32_t state) {
    return ((state & kRowSelected) ? wxLIST_STATE_SELECTED : 0) | ((state & kRowFocused) ? wxLIST_STATE_FOCUSED : 0);
}

int32_t fromListState(long state) {
    return ((state & wxLIST_STATE_SELECTED) ? kRowSelected : 0) | ((state & wxLIST_STATE_FOCUSED) ? kRowFocused : 0);
}

wxSize tableIconSize(wxWindow* window) {
    const int width = wxSystemSettings::GetMetric(wxSYS_SMALLICON_X, window);
    const int height = wxSystemSettings::GetMetric(wxSYS_SMALLICON_Y, window);
    return wxSize(width > 0 ? width : 16, height > 0 ? height : 16);
}

wxImage transparentTableImage(const wxSize& size) {
    wxImage image(size.x, size.y, true);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), static_cast<size_t>(size.x) * size.y, static_cast<unsigned char>(0));
    return image;
}

// The generic list draws its rows, and takes their clicks, in its first child window (the header comes after).
wxWindow* tableRowsWindow(wxListCtrl* list) {
    return list->GetChildren().empty() ? nullptr : list->GetChildren().front();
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
    setShowImages(owner->isShowingImages());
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
    // The control keeps a plain pointer to the list: it lets go before the list goes.
    if (wxListCtrl* control = list())
        control->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    images.reset();
}

void CCoreTableView::setShowImages(bool show) {
    showImages = show;
    renewImages();
}

void CCoreTableView::renewImages() {
    wxListCtrl* control = list();
    if (!control)
        return;
    const std::vector<wxBitmap>& checks = checkPictures();
    const wxSize check = checks.empty() ? wxSize(0, 0) : checks.front().GetSize();
    const wxSize icon = showImages ? tableIconSize(control) : wxSize(0, 0);
    const wxSize size(check.x + icon.x + (check.x > 0 && icon.x > 0 ? 2 : 0), std::max(check.y, icon.y));
    std::unique_ptr<wxImageList> renewed;
    if (size.x > 0 && size.y > 0) {
        renewed = std::make_unique<wxImageList>(size.x, size.y, true, 16);
        // The list sizes its rows by its first image, which must therefore be there from the start.
        renewed->Add(wxBitmap(transparentTableImage(size), 32));
    }
    // The new list is attached before the old one goes, so the control never holds a list that is gone.
    control->SetImageList(renewed.get(), wxIMAGE_LIST_SMALL);
    images = std::move(renewed);
    imageIndices.clear();
    for (size_t i = 0; i < columns.size(); ++i)
        if (subItems[i] == 0) {
            fitColumn(static_cast<int32_t>(i));
            break;
        }
    control->Refresh();
}

wxBitmap CCoreTableView::iconPicture(IIcon& icon, const wxSize& size) {
    wxImage image;
    if (!icon.getPixels().empty()) {
        const wxBitmap bitmap = createSystemBitmap(icon);
        if (bitmap.IsOk())
            image = bitmap.ConvertToImage();
    } else if (const P<IURI> file = icon.getFileURI()) {
        image.LoadFile(toWxString(file->getPath()));
    }
    if (!image.IsOk())
        return wxNullBitmap;
    if (image.GetSize() != size)
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    if (!image.HasAlpha())
        image.InitAlpha();
    return wxBitmap(image, 32);
}

int32_t CCoreTableView::rowImage(int32_t row) {
    if (!images || !tableOwner || row < 0 || row >= tableOwner->getRowCount())
        return -1;
    const int32_t check = checkPictureOf(row);
    const P<IIcon> icon = showImages ? tableOwner->getRowIcon(row) : P<IIcon>();
    if (check < 0 && !icon)
        return -1;
    const auto key = std::make_pair(check, icon.get());
    if (const auto found = imageIndices.find(key); found != imageIndices.end())
        return found->second;
    int width = 0;
    int height = 0;
    images->GetSize(0, width, height);
    wxImage composed = transparentTableImage(wxSize(width, height));
    const std::vector<wxBitmap>& checks = checkPictures();
    int x = 0;
    if (!checks.empty()) {
        if (check >= 0 && check < static_cast<int32_t>(checks.size()))
            composed.Paste(checks[static_cast<size_t>(check)].ConvertToImage(), 0, 0);
        x = checks.front().GetWidth() + 2;
    }
    if (icon) {
        const wxSize iconSize = tableIconSize(list());
        const wxBitmap picture = iconPicture(*icon, iconSize);
        if (picture.IsOk())
            composed.Paste(picture.ConvertToImage(), x, (height - iconSize.y) / 2);
        icons.push_back(icon);
    }
    const int32_t index = images->Add(wxBitmap(composed, 32));
    imageIndices.emplace(key, index);
    return index;
}

// wx's default colour of a window is not the list's own: the colour the list started with comes back.
void CCoreTableView::resetBackgroundColor() {
    CCoreWindow::resetBackgroundColor();
    if (auto* virtualList = dynamic_cast<CVirtualList*>(getNativeWindow())) {
        virtualList->SetBackgroundColour(virtualList->initialBackground);
        virtualList->Refresh();
    }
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
        refitColumns();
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
    if (column->getSizing() != ITableColumn::kFitToContent) {
        control->SetColumnWidth(index, column->getWidth());
        return;
    }
    // The rows on the screen are measured, never every row: a table may have millions.
    int width = control->GetTextExtent(toWxString(column->getTitle())).x + 16;
    const int32_t count = control->GetItemCount();
    const int32_t first = std::max<int32_t>(0, static_cast<int32_t>(control->GetTopItem()));
    const int32_t shown = std::max(control->GetCountPerPage(), 32) + 1;
    int picture = 0;
    if (index == 0 && images) {
        int pictureHeight = 0;
        images->GetSize(0, picture, pictureHeight);
        picture += 6;
    }
    for (int32_t row = first; row < count && row < first + shown; ++row) {
        const wxString text = toWxString(cellText(row, index));
        if (!text.empty())
            width = std::max(width, control->GetTextExtent(text).x + 12 + picture);
    }
    control->SetColumnWidth(index, width);
}

void CCoreTableView::refitColumns() {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i]->getSizing() == ITableColumn::kFitToContent)
            fitColumn(static_cast<int32_t>(i));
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

void CCoreTableView::setRowStates(const std::vector<std::pair<int32_t, int32_t>>& states) {
    wxListCtrl* control = list();
    if (!control)
        return;
    stateGuard = true;
    for (const auto& [row, state] : states)
        if (row >= 0 && row < control->GetItemCount())
            control->SetItemState(row, toListState(state), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    stateGuard = false;
}

// The control keeps selection and focus by position; rows that move keep theirs.
void CCoreTableView::shiftStates(int32_t from, int32_t by) {
    wxListCtrl* control = list();
    if (!control)
        return;
    std::vector<std::pair<int32_t, int32_t>> cleared;
    std::vector<std::pair<int32_t, int32_t>> moved;
    const auto take = [&](int32_t row) {
        if (row < from || std::any_of(cleared.begin(), cleared.end(), [row](const auto& e) { return e.first == row; }))
            return;
        const int32_t state = getRowState(row);
        cleared.emplace_back(row, 0);
        // A removed row's own state goes with it.
        if (by > 0 || row > from)
            moved.emplace_back(row + by, state);
    };
    for (const int32_t row : getSelectedRows())
        take(row);
    take(static_cast<int32_t>(control->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED)));
    setRowStates(cleared);
    syncRowCount();
    setRowStates(moved);
}

void CCoreTableView::rowInserted(int32_t index) {
    shiftStates(index, 1);
}

void CCoreTableView::rowRemoved(int32_t index) {
    shiftStates(index, -1);
}

void CCoreTableView::allRowsRemoved() {
    if (wxListCtrl* control = list())
        control->DeleteAllItems();
    syncRowCount();
}

void CCoreTableView::rowMoved(int32_t newIndex, int32_t oldIndex) {
    wxListCtrl* control = list();
    const int32_t count = control ? control->GetItemCount() : 0;
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= count || newIndex >= count)
        return;
    // The rows in between close up behind the moved row, whose state goes with it.
    const int32_t low = std::min(newIndex, oldIndex);
    const int32_t high = std::max(newIndex, oldIndex);
    std::vector<std::pair<int32_t, int32_t>> states;
    for (int32_t row = low; row <= high; ++row)
        states.emplace_back(row, getRowState(row));
    std::vector<std::pair<int32_t, int32_t>> moved;
    for (const auto& [row, state] : states) {
        int32_t to = row;
        if (row == oldIndex)
            to = newIndex;
        else if (oldIndex < newIndex)
            to = row - 1;
        else
            to = row + 1;
        moved.emplace_back(to, state);
    }
    setRowStates(moved);
    control->RefreshItems(low, high);
}

void CCoreTableView::refreshRows(int32_t from, int32_t to) {
    if (wxListCtrl* control = list())
        control->RefreshItems(from, to);
}

void CCoreTableView::rowChanged(int32_t row) {
    if (wxListCtrl* control = list(); control && row >= 0 && row < control->GetItemCount()) {
        control->RefreshItem(row);
        refitColumns();
    }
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
            refreshRows(row - 1, row);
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
            refreshRows(row, row + 1);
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

CCoreCheckTableView::CCoreCheckTableView(ICheckTableView* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreTableView(owner, handle, windowSystem), checkOwner(owner) {
    const P<IIcon> unchecked = owner ? owner->getUncheckedIcon() : P<IIcon>();
    const P<IIcon> checked = owner ? owner->getCheckedIcon() : P<IIcon>();
    if (unchecked && checked) {
        try {
            setCheckIcons(unchecked, checked);
        } catch (const CCastError&) {
            // Icons that give no picture leave the platform's boxes.
        }
    }
    if (pictures.empty()) {
        pictures = platformCheckBoxes(handle);
        renewImages();
    }
    if (auto* control = dynamic_cast<wxListCtrl*>(handle))
        if (wxWindow* rows = tableRowsWindow(control)) {
            const std::shared_ptr<bool> alive = checkAlive;
            rows->Bind(wxEVT_LEFT_UP, [this, alive](wxMouseEvent& event) {
                event.Skip();
                if (*alive)
                    released(event.GetPosition());
            });
        }
}

CCoreCheckTableView::~CCoreCheckTableView() {
    *checkAlive = false;
}

std::vector<wxBitmap> CCoreCheckTableView::platformCheckBoxes(wxWindow* window) {
    std::vector<wxBitmap> boxes;
    if (!window)
        return boxes;
    const wxSize size = wxRendererNative::Get().GetCheckBoxSize(window);
    for (const int flags : {0, static_cast<int>(wxCONTROL_CHECKED)}) {
        wxBitmap box(transparentTableImage(size), 32);
        {
            wxMemoryDC dc(box);
            wxRendererNative::Get().DrawCheckBox(window, dc, wxRect(size), flags);
        }
        boxes.push_back(box);
    }
    return boxes;
}

void CCoreCheckTableView::setCheckIcons(const P<IIcon>& unchecked, const P<IIcon>& checked) {
    // Both pictures are made before anything is replaced, so a failure leaves the table as it was.
    std::vector<wxBitmap> renewed;
    const wxSize size = tableIconSize(getNativeWindow());
    for (const P<IIcon>& icon : {unchecked, checked}) {
        const wxBitmap picture = icon ? iconPicture(*icon, size) : wxNullBitmap;
        if (!picture.IsOk())
            throw CCastError(icon.get(), typeid(wxBitmap));
        renewed.push_back(picture);
    }
    pictures = std::move(renewed);
    renewImages();
}

int32_t CCoreCheckTableView::checkPictureOf(int32_t row) {
    return checkOwner && checkOwner->isRowChecked(row) ? 1 : 0;
}

void CCoreCheckTableView::setRowState(int32_t row, int32_t state, int32_t mask) {
    CCoreTableView::setRowState(row, state, mask);
    if (wxListCtrl* control = list(); control && row >= 0 && row < control->GetItemCount())
        control->RefreshItem(row);
}

// Anywhere on the row counts, not only the box.
void CCoreCheckTableView::released(const wxPoint& position) {
    wxListCtrl* control = list();
    if (!control || !checkOwner)
        return;
    int flags = 0;
    const long item = control->HitTest(position, flags);
    if (item < 0 || item >= control->GetItemCount())
        return;
    const int32_t row = static_cast<int32_t>(item);
    const int32_t checkedBit = checkOwner->isRowChecked(row) ? 0 : kRowChecked;
    checkOwner->rowStateChanged(row, getRowState(row) | checkedBit, kRowChecked);
    control->RefreshItem(item);
}

P<ICoreCheckTableView> CCoreCheckTableViewFactory::create(ICheckTableView* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    wxListCtrl* control = CCoreTableView::createListControl(parent);
    control->Show(owner->isVisible());
    return P<ICoreCheckTableView>(zimra::create<CCoreCheckTableView>(owner, control, windowSystem).get());
}

P<ICoreTableView> CCoreTableViewFactory::create(ITableView* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    wxListCtrl* control = CCoreTableView::createListControl(parent);
    control->Show(owner->isVisible());
    return P<ICoreTableView>(zimra::create<CCoreTableView>(owner, control, windowSystem).get());
}

}  // namespace zimra::gui::wx
