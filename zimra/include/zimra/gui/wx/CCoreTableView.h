// A table over a virtual wxListCtrl in report view: the control stores no rows, it asks the owning table view
// for the cells of the rows it shows, and keeps only the selection.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <wx/bitmap.h>

#include "zimra/gui/ICoreTableView.h"
#include "zimra/gui/TListenerList.h"
#include "zimra/gui/wx/CCoreWindow.h"

class wxListCtrl;
class wxImageList;

namespace zimra::gui::wx {

class CCoreTableView : public CCoreWindow, public virtual ICoreTableView {
public:
    // A virtual list control that asks this table for its texts.
    static wxListCtrl* createListControl(wxWindow* parent);

    CCoreTableView(ITableView* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreTableView() override;

    void setShowImages(bool show) override;
    void resetBackgroundColor() override;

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
    // The row's picture in the attached image list, or -1.
    int32_t rowImage(int32_t row);
    int32_t getColumnCountShown() const { return static_cast<int32_t>(subItems.size()); }
    // The image list the table owns and has attached to its control, or null.
    wxImageList* getImages() const { return images.get(); }

protected:
    wxListCtrl* list();
    // The part of a row's picture in front of its icon: an index into checkPictures(), or -1 for none.
    virtual int32_t checkPictureOf(int32_t) { return -1; }
    virtual const std::vector<wxBitmap>& checkPictures() { return noPictures; }
    // A new image list, built afresh from the pictures as rows are drawn, replaces the attached one.
    void renewImages();
    ITableView* getTableOwner() const { return tableOwner; }
    // Applied without telling the owner.
    void setRowStates(const std::vector<std::pair<int32_t, int32_t>>& states);
    // The icon's picture at the size, or an invalid bitmap when it gives none.
    static wxBitmap iconPicture(IIcon& icon, const wxSize& size);

private:
    void syncRowCount();
    void fitColumn(int32_t index);
    void refitColumns();
    // Moves the state bits of two neighbouring rows with the rows.
    void swapStates(int32_t a, int32_t b);
    void refreshRows(int32_t from, int32_t to);
    void reportState(int32_t row, int32_t changed);
    void activated(int32_t row);
    // The rows from `from` on move by `by` (a removed row's own state is dropped).
    void shiftStates(int32_t from, int32_t by);

    ITableView* tableOwner;  // not counted
    bool showImages = false;
    std::unique_ptr<wxImageList> images;
    // Picture (check part, icon) to image index; the icons are held so that their addresses stay theirs.
    std::map<std::pair<int32_t, IIcon*>, int32_t> imageIndices;
    std::vector<P<IIcon>> icons;
    std::vector<wxBitmap> noPictures;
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

// The rows' check boxes are pictures in front of their icons: the owner's two icons, or the platform's check
// box drawn in both states. A left-button release anywhere on a row toggles the row's check state.
class CCoreCheckTableView : public CCoreTableView, public virtual ICoreCheckTableView {
public:
    CCoreCheckTableView(ICheckTableView* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreCheckTableView() override;
    void setCheckIcons(const P<IIcon>& unchecked, const P<IIcon>& checked) override;
    void setRowState(int32_t row, int32_t state, int32_t mask) override;
    // The control's own check box in both states, at the size it draws them.
    static std::vector<wxBitmap> platformCheckBoxes(wxWindow* window);

protected:
    int32_t checkPictureOf(int32_t row) override;
    const std::vector<wxBitmap>& checkPictures() override { return pictures; }

private:
    void released(const wxPoint& position);

    ICheckTableView* checkOwner;  // not counted
    std::vector<wxBitmap> pictures;
    std::shared_ptr<bool> checkAlive = std::make_shared<bool>(true);
};

class CCoreCheckTableViewFactory : public CObject, public virtual ICoreCheckTableViewFactory {
public:
    explicit CCoreCheckTableViewFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreCheckTableView> create(ICheckTableView* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
