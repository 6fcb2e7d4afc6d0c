// The virtual table: a million rows shown and selected without anything stored per row, the owner told of
// selection and double clicks, and selected rows moved in the owner's order and on the screen together.
#include <gtest/gtest.h>

#include <malloc.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <numeric>

#include "ControlTestSupport.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/ICoreTableView.h"
#include "zimra/gui/wx/CCoreTableView.h"

namespace zimra::gui::test {
namespace {

class CColumn : public CObject, public virtual ITableColumn {
public:
    CColumn(const char* title, int32_t subItem) : title(title), subItem(subItem) {}
    String getTitle() override { return fromUTF8(std::string_view(title)); }
    int32_t getSizing() override { return kFitToContent; }
    int32_t getWidth() override { return 80; }
    int32_t getSubItemIndex() override { return subItem; }

private:
    const char* title;
    int32_t subItem;
};

// Rows are numbers: the first `stored` keep an order of their own, the rest are computed from the index.
class CTestTable : public TControlWindow<ICoreTableViewFactory, CTestTable>, public virtual ITableView {
public:
    CTestTable(Log* log, int32_t rows, int32_t stored) : TControlWindow("table", log), rows(rows), order(stored) {
        std::iota(order.begin(), order.end(), 0);
        columns = {create<CColumn>("Name", 0), create<CColumn>("Twice", 1)};
    }
    int32_t getColumnCount() override { return static_cast<int32_t>(columns.size()); }
    P<ITableColumn> getColumn(int32_t index) override { return P<ITableColumn>(columns.at(index).get()); }
    int32_t getColumnIndex(ITableColumn* column) override {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].get() == column)
                return static_cast<int32_t>(i);
        return -1;
    }
    int32_t getRowCount() override { return rows; }
    String getCellText(int32_t row, int32_t subItem) override {
        ++cellRequests;
        const int32_t value = row < static_cast<int32_t>(order.size()) ? order[row] : row;
        const std::string text = subItem == 0 ? "row " + std::to_string(value) : std::to_string(2 * int64_t{value});
        return fromUTF8(std::string_view(text));
    }
    void rowStateChanged(int32_t row, int32_t state, int32_t changed) override {
        note("row " + std::to_string(row) + " state " + std::to_string(state) + " changed " + std::to_string(changed));
    }
    void moveRow(int32_t from, int32_t to) override {
        std::swap(order.at(from), order.at(to));
        note("move " + std::to_string(from) + " to " + std::to_string(to));
    }
    std::vector<PFrail<ITableViewRowClickListener>> getRowClickListeners() override { return {}; }

    int32_t rows;
    std::vector<int32_t> order;
    std::vector<P<CColumn>> columns;
    int64_t cellRequests = 0;
};

class CRowClicks : public CObject, public virtual ITableViewRowClickListener {
public:
    explicit CRowClicks(Log& log) : log(log) {}
    void rowClicked(ITableView*, int32_t row) override { log.push_back("double click " + std::to_string(row)); }
    Log& log;
};

struct TableWindow {
    Log log;
    P<CFrameWindow> frame = create<CFrameWindow>(1, String("table"), false, nullptr, nullptr, nullptr);
    P<CTestTable> table;
    TableWindow(int32_t rows, int32_t stored) : table(create<CTestTable>(&log, rows, stored)) {
        frame->addChild(table.get(), nullptr);
        table->setRect(CRect(0, 0, 300, 200));
        frame->setPosition(CPoint(40, 40));
        frame->setSize(frame->clientToWindowSize(CSize(300, 200)));
        frame->setVisible(true);
        for (int i = 0; i < 80 && !frame->isShowing(); ++i)
            pump(25);
        pump(150);
    }
    ~TableWindow() {
        frame->dispose();
        pump();
    }
    P<ICoreTableView> core() { return table->core<ICoreTableView>(); }
    wxListCtrl* list() { return dynamic_cast<wxListCtrl*>(table->getCoreWindow()->getNativeWindow()); }
};

size_t heapInUse() {
    return mallinfo2().uordblks;
}

TEST(CCoreTableView, AMillionRowsScrollAndSelectWithoutStoringRows) {
    const size_t before = heapInUse();
    TableWindow w(1000000, 0);
    auto core = w.core();
    wxListCtrl* list = w.list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetItemCount(), 1000000);
    EXPECT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(w.list()->GetItemText(999999, 1).ToStdString(), "1999998");

    for (const int32_t row : {500000, 999999, 0, 999999}) {
        core->ensureVisible(row);
        pump(40);
    }
    EXPECT_GE(list->GetTopItem(), 999000);
    core->setRowState(999999, kRowSelected | kRowFocused, kRowSelected | kRowFocused);
    core->setRowState(500000, kRowSelected, kRowSelected);
    pump(40);
    EXPECT_EQ(core->getSelectedRows(), (std::vector<int32_t>{500000, 999999}));
    EXPECT_EQ(core->getRowState(999999), kRowSelected | kRowFocused);
    // Setting states from the owner's side is not reported back to it.
    EXPECT_TRUE(w.log.empty());
    // Only the rows on the screen were asked for.
    EXPECT_LT(w.table->cellRequests, 2000);
    // A row object of even 16 bytes per row would take 16 MB.
    EXPECT_LT(heapInUse() - before, size_t{8} << 20);
}

TEST(CCoreTableView, TellsTheOwnerOfClicksAndDoubleClicks) {
    TableWindow w(50, 0);
    w.core()->addRowClickListener(create<CRowClicks>(w.log));
    wxListCtrl* list = w.list();
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(2, rect));
    const wxPoint middle = list->ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2));
    wxUIActionSimulator input;
    input.MouseMove(middle);
    pump(40);
    input.MouseClick();
    pump(100);
    EXPECT_EQ(w.core()->getSelectedRows(), std::vector<int32_t>{2});
    ASSERT_FALSE(w.log.empty());
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "row 2 state 3 changed 1"), w.log.end()) << w.log.front();
    w.log.clear();
    input.MouseDblClick();
    pump(150);
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "double click 2"), w.log.end());
}

TEST(CCoreTableView, MovingSelectedRowsMovesThemInTheOwnerAndKeepsThemSelected) {
    TableWindow w(6, 6);
    auto core = w.core();
    struct Case {
        std::vector<int32_t> selected;
        bool up;
        std::vector<int32_t> order;
        std::vector<int32_t> selectedAfter;
    };
    for (const Case& c : {Case{{2, 3}, true, {0, 2, 3, 1, 4, 5}, {1, 2}}, Case{{0, 1, 4}, true, {0, 1, 2, 4, 3, 5}, {0, 1, 3}},
                          Case{{1, 5}, false, {0, 2, 1, 3, 4, 5}, {2, 5}}, Case{{0, 2}, false, {1, 0, 3, 2, 4, 5}, {1, 3}}}) {
        std::iota(w.table->order.begin(), w.table->order.end(), 0);
        for (int32_t row = 0; row < 6; ++row)
            core->setRowState(row, 0, kRowSelected | kRowFocused);
        for (const int32_t row : c.selected)
            core->setRowState(row, kRowSelected, kRowSelected);
        if (c.up)
            core->moveSelectedRowsUp();
        else
            core->moveSelectedRowsDown();
        EXPECT_EQ(w.table->order, c.order);
        EXPECT_EQ(core->getSelectedRows(), c.selectedAfter);
        // What the screen shows is the owner's order.
        for (int32_t row = 0; row < 6; ++row)
            EXPECT_EQ(w.list()->GetItemText(row).ToStdString(), "row " + std::to_string(c.order[row]));
    }
}

}  // namespace
}  // namespace zimra::gui::test
