// The core window of a table: rows of text cells under a header of columns, asked for by index from the framework
// window that owns them, so that a table holds nothing per row however many rows it shows.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/IIcon.h"
#include "zimra/IValueList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

class ITableColumn : public virtual IBase {
public:
    static constexpr int32_t kFitToContent = 1;
    virtual String getTitle() = 0;
    // 1 fits the column to its content; otherwise the width below.
    virtual int32_t getSizing() = 0;
    virtual int32_t getWidth() = 0;
    // The cell of each row that the column shows.
    virtual int32_t getSubItemIndex() = 0;
};

class ITableView;

class ITableViewRowClickListener : public virtual IBase {
public:
    // A double click (or Enter) on a row.
    virtual void rowClicked(ITableView* table, int32_t row) = 0;
};

// Row state bits.
constexpr int32_t kRowSelected = 1;
constexpr int32_t kRowFocused = 2;
constexpr int32_t kRowChecked = 4;

// What the core table asks of the framework window that owns the rows.
class ITableView : public virtual IWindow {
public:
    virtual int32_t getColumnCount() = 0;
    virtual P<ITableColumn> getColumn(int32_t index) = 0;
    virtual int32_t getColumnIndex(ITableColumn* column) = 0;
    virtual int32_t getRowCount() = 0;
    virtual String getCellText(int32_t row, int32_t subItem) = 0;
    // Told of each change the user makes to a row's selection or focus.
    virtual void rowStateChanged(int32_t row, int32_t state, int32_t changed) = 0;
    // The row moves in the owner's order; the table then shows and selects it at its new place.
    virtual void moveRow(int32_t from, int32_t to) = 0;
    virtual std::vector<PFrail<ITableViewRowClickListener>> getRowClickListeners() = 0;
    // Read once when the core table is made.
    virtual bool isShowingImages() = 0;
    // The small icon in front of a row, or null; rows with the same icon object share one image.
    virtual P<IIcon> getRowIcon(int32_t row) = 0;
};

class ICoreTableView : public virtual ICoreWindow {
public:
    virtual void setShowImages(bool show) = 0;
    virtual void ensureVisible(int32_t row) = 0;
    virtual void columnInserted(int32_t index, ITableColumn* column) = 0;
    virtual void columnRemoved(ITableColumn* column, int32_t index) = 0;
    virtual void allColumnsRemoved() = 0;
    virtual void columnMoved(int32_t newIndex, ITableColumn* column, int32_t oldIndex) = 0;
    virtual void columnChanged(ITableColumn* column) = 0;
    // The owner changed its row count: rows were inserted, removed or all removed. The selection and focus
    // of the rows after the place move with them.
    virtual void rowInserted(int32_t index) = 0;
    virtual void rowRemoved(int32_t index) = 0;
    virtual void allRowsRemoved() = 0;
    virtual void rowMoved(int32_t newIndex, int32_t oldIndex) = 0;
    virtual void rowChanged(int32_t row) = 0;
    // The owner changed a row's selection or focus (state bits above).
    virtual void setRowState(int32_t row, int32_t state, int32_t mask) = 0;
    virtual int32_t getRowState(int32_t row) = 0;
    virtual std::vector<int32_t> getSelectedRows() = 0;
    // Each selected row changes place with its unselected neighbour, in the owner's order and on the screen.
    virtual void moveSelectedRowsUp() = 0;
    virtual void moveSelectedRowsDown() = 0;
    virtual void addRowClickListener(const P<ITableViewRowClickListener>& listener) = 0;
    virtual void addRowClickListenerFrail(ITableViewRowClickListener* listener) = 0;
    virtual void removeRowClickListener(ITableViewRowClickListener* listener) = 0;
};

// A table with a check box in front of every row; the check state is the owner's (kRowChecked).
class ICheckTableView : public virtual ITableView {
public:
    virtual bool isRowChecked(int32_t row) = 0;
    // Pictures for the two states, read once when the core table is made; without both the platform's check
    // boxes are drawn.
    virtual P<IIcon> getUncheckedIcon() = 0;
    virtual P<IIcon> getCheckedIcon() = 0;
};

class ICoreCheckTableView : public virtual ICoreTableView {
public:
    // CCastError, changing nothing, when an icon gives no picture.
    virtual void setCheckIcons(const P<IIcon>& unchecked, const P<IIcon>& checked) = 0;
};

class ICoreTableViewFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreTableViewFactory";
    virtual P<ICoreTableView> create(ITableView* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreCheckTableViewFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreCheckTableViewFactory";
    virtual P<ICoreCheckTableView> create(ICheckTableView* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
