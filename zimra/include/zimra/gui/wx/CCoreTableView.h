// A table over a virtual wxListCtrl in report view: the control stores no rows, it asks the owning table view
// for the cells of the rows it shows, and keeps only the selection.
#pragma once

#include <memory>
#include <vector>

#include "zimra/gui/ICoreTableView.h"
#include "zimra/gui/TListenerList.h"
#include "zimra/gui/wx/CCoreWindow.h"

class wxListCtrl;

namespace zimra::gui::wx {

class CCoreTableView : public CCoreWindow, public virtual ICoreTableView {
public:
    // A virtual list control that asks this table for its texts.
    static wxListCtrl* createListControl(wxWindow* parent);

    CCoreTableView(ITableView* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreTableView() override;

    void ensureVisible(int32_t row) override;
    void columnInserted(int32_t index, ITableColumn* column) override;
    void columnRemoved(ITableColumn* column, int32_t index) override;
    void allColumnsRemoved() override;
    void columnMoved(int32_t newIndex, ITableColumn* column, int32_t oldIndex) override;
    void columnChanged(ITableColumn* column) override;
    void rowInserted(int32_t index) override;
    void rowRemoved(int32_t index) override;
    void allRowsRemoved() override;
    void rowMoved(int32_t newIndex, int32_t oldIndex) override;
    void rowChanged(int32_t row) override;
    void setRowState(int32_t row, int32_t state, int32_t mask) override;
    int32_t getRowState(int32_t row) override;
    std::vector<int32_t> getSelectedRows() override;
    void moveSelectedRowsUp() override;
    void moveSelectedRowsDown() override;
    void addRowClickListener(const P<ITableViewRowClickListener>& listener) override;
    void addRowClickListenerFrail(ITableViewRowClickListener* listener) override;
    void removeRowClickListener(ITableViewRowClickListener* listener) override;
    LayoutInfo computeSize(int32_t kind) override;

    // The text the control shows in a cell.
    String cellText(int32_t row, int32_t column);
    int32_t getColumnCountShown() const { return static_cast<int32_t>(subItems.size()); }

private:
    wxListCtrl* list();
    void syncRowCount();
    void fitColumn(int32_t index);
    // Moves the state bits of two neighbouring rows with the rows.
    void swapStates(int32_t a, int32_t b);
    void reportState(int32_t row, int32_t changed);
    void activated(int32_t row);

    ITableView* tableOwner;  // not counted
    std::vector<int32_t> subItems;
    std::vector<P<ITableColumn>> columns;
    TListenerList<ITableViewRowClickListener> rowClickListeners;
    bool stateGuard = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreTableViewFactory : public CObject, public virtual ICoreTableViewFactory {
public:
    explicit CCoreTableViewFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreTableView> create(ITableView* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
