// The virtual table: a million rows shown and selected without anything stored per row, the owner told of
// selection and double clicks, and selected rows moved in the owner's order and on the screen together.
#include <gtest/gtest.h>

#include <malloc.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <map>
#include <numeric>
#include <set>

#include "ControlTestSupport.h"
#include "zimra/CCastError.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/ICoreTableView.h"
#include "zimra/gui/wx/CCoreTableView.h"
#include "zimra/posix/CIcon.h"

namespace zimra::gui::test {
namespace {

class CRowClicks : public CObject, public virtual ITableViewRowClickListener {
public:
    explicit CRowClicks(Log& log) : log(log) {}
    void rowClicked(ITableView*, int32_t row) override { log.push_back("double click " + std::to_string(row)); }
    Log& log;
};

template <class Table>
struct TTableWindow {
    Log log;
    P<CFrameWindow> frame = create<CFrameWindow>(1, String("table"), false, nullptr, nullptr, nullptr);
    P<Table> table;
    template <class Prepare>
    TTableWindow(int32_t rows, int32_t stored, Prepare prepare) : table(create<Table>(&log, rows, stored)) {
        prepare(*table);
        frame->addChild(table.get(), nullptr);
        table->setRect(CRect(0, 0, 300, 200));
        frame->setPosition(CPoint(40, 40));
        frame->setSize(frame->clientToWindowSize(CSize(300, 200)));
        frame->setVisible(true);
        for (int i = 0; i < 80 && !frame->isShowing(); ++i)
            pump(25);
        pump(150);
    }
    TTableWindow(int32_t rows, int32_t stored) : TTableWindow(rows, stored, [](Table&) {}) {}
    ~TTableWindow() {
        frame->dispose();
        pump();
    }
    P<ICoreTableView> core() { return table->template core<ICoreTableView>(); }
    wx::CCoreTableView& wxCore() { return dynamic_cast<wx::CCoreTableView&>(*table->getCoreWindow()); }
    wxListCtrl* list() { return dynamic_cast<wxListCtrl*>(table->getCoreWindow()->getNativeWindow()); }
};

using TableWindow = TTableWindow<CTestTable>;
using CheckTableWindow = TTableWindow<CTestCheckTable>;

// The rows' own window of the generic list: the tallest child (the header is the other).
wxWindow* rowsWindowOf(wxListCtrl* list) {
    wxWindow* rows = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (!rows || child->GetSize().y > rows->GetSize().y)
            rows = child;
    return rows;
}

// A real click (XTest) in a row, away from its check box.
void clickRow(wxListCtrl* list, int32_t row) {
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(row, rect));
    wxUIActionSimulator input;
    input.MouseMove(list->ClientToScreen(wxPoint(rect.x + 60, rect.y + rect.height / 2)));
    pump(40);
    input.MouseClick();
    pump(100);
}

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

TEST(CCoreTableView, RowIconsShareOnePicturePerIconAndWidenTheFirstColumn) {
    const P<IIcon> red = plainIcon(0, 0, 255);
    const P<IIcon> blue = plainIcon(255, 0, 0);
    TableWindow w(5, 5, [&](CTestTable& table) {
        table.rowIcons = {{0, red}, {1, blue}, {2, red}};
        // Cells wider than the title, so that the column is as wide as its cells.
        std::iota(table.order.begin(), table.order.end(), 1000000000);
    });
    auto core = w.core();
    wx::CCoreTableView& table = w.wxCore();
    EXPECT_FALSE(w.list()->GetImageList(wxIMAGE_LIST_SMALL));
    EXPECT_EQ(table.rowImage(0), -1);
    const int narrow = w.list()->GetColumnWidth(0);

    core->setShowImages(true);
    pump(60);
    wxImageList* images = w.list()->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_TRUE(images);
    EXPECT_EQ(images, table.getImages());
    EXPECT_EQ(table.rowImage(0), table.rowImage(2));
    EXPECT_NE(table.rowImage(0), table.rowImage(1));
    EXPECT_EQ(table.rowImage(3), -1);
    EXPECT_EQ(pictureColour(*images, table.rowImage(0), 8, 8), "255,0,0");
    EXPECT_EQ(pictureColour(*images, table.rowImage(1), 8, 8), "0,0,255");
    EXPECT_GT(w.list()->GetColumnWidth(0), narrow);

    core->setShowImages(false);
    pump(60);
    EXPECT_FALSE(w.list()->GetImageList(wxIMAGE_LIST_SMALL));
    EXPECT_EQ(table.rowImage(0), -1);
    EXPECT_EQ(w.list()->GetColumnWidth(0), narrow);
}

TEST(CCoreTableView, ABackgroundColourIsShownAndTheListsOwnComesBack) {
    TableWindow w(5, 5);
    wxWindow* rows = rowsWindowOf(w.list());
    ASSERT_TRUE(rows);
    const wxString initial = rows->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX);
    w.core()->setBackgroundColor(0x3050E0);
    EXPECT_EQ(rows->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX), "#E05030");
    w.core()->resetBackgroundColor();
    EXPECT_EQ(rows->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX), initial);
}

TEST(CCoreTableView, RowsInsertedOrRemovedInTheMiddleTakeTheSelectionAlong) {
    TableWindow w(8, 8);
    auto core = w.core();
    struct Case {
        const char* what;
        int32_t at;
        std::vector<int32_t> selectedAfter;
        int32_t focusedAfter;
    };
    // Rows 2, 5 and 6 selected, 5 focused, before each case.
    for (const Case& c : {Case{"insert", 4, {2, 6, 7}, 6}, Case{"insert", 0, {3, 6, 7}, 6},
                          Case{"insert", 7, {2, 5, 6}, 5}, Case{"remove", 5, {2, 5}, -1},
                          Case{"remove", 0, {1, 4, 5}, 4}, Case{"remove", 7, {2, 5, 6}, 5},
                          Case{"move", 5, {1, 3, 6}, 1}, Case{"move", 6, {1, 4, 5}, 4}}) {
        w.table->rows = 8;
        w.table->order.resize(8);
        std::iota(w.table->order.begin(), w.table->order.end(), 0);
        core->allRowsRemoved();
        for (const int32_t row : {2, 5, 6})
            core->setRowState(row, kRowSelected | (row == 5 ? kRowFocused : 0), kRowSelected | kRowFocused);
        w.log.clear();
        const std::string what = c.what;
        if (what == "insert") {
            w.table->insertRow(c.at, 100);
            core->rowInserted(c.at);
        } else if (what == "remove") {
            w.table->removeRow(c.at);
            core->rowRemoved(c.at);
        } else {
            // The focused row 5 moves to 1, or row 1 to 6.
            const int32_t from = c.at == 5 ? 5 : 1;
            const int32_t to = c.at == 5 ? 1 : 6;
            const int32_t value = w.table->order[from];
            w.table->removeRow(from);
            w.table->insertRow(to, value);
            core->rowMoved(to, from);
        }
        pump(20);
        std::vector<int32_t> expected = c.selectedAfter;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(core->getSelectedRows(), expected) << what << " at " << c.at;
        EXPECT_EQ(w.list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), c.focusedAfter) << what;
        EXPECT_EQ(w.list()->GetItemCount(), w.table->rows);
        for (int32_t row = 0; row < w.table->rows; ++row)
            EXPECT_EQ(w.list()->GetItemText(row).ToStdString(), "row " + std::to_string(w.table->order[row])) << what;
        // The owner made the change and knows it: nothing is reported back.
        EXPECT_TRUE(w.log.empty()) << what << ": " << w.log.front();
    }
}

TEST(CCoreCheckTableView, AReleaseOnARowTogglesTheOwnersCheckState) {
    CheckTableWindow w(6, 6, [](CTestCheckTable& table) { table.checked = {1}; });
    wx::CCoreTableView& table = w.wxCore();
    ASSERT_TRUE(table.getImages());
    EXPECT_EQ(w.list()->GetImageList(wxIMAGE_LIST_SMALL), table.getImages());
    // The platform's boxes: a checked row and an unchecked one look different, rows alike share a picture.
    EXPECT_NE(table.rowImage(1), table.rowImage(0));
    EXPECT_EQ(table.rowImage(2), table.rowImage(0));

    clickRow(w.list(), 2);
    EXPECT_EQ(w.table->checked, (std::set<int32_t>{1, 2}));
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "row 2 state 7 changed 4"), w.log.end());
    EXPECT_EQ(table.rowImage(2), table.rowImage(1));
    w.log.clear();
    clickRow(w.list(), 1);
    EXPECT_EQ(w.table->checked, (std::set<int32_t>{2}));
    EXPECT_NE(std::find(w.log.begin(), w.log.end(), "row 1 state 3 changed 4"), w.log.end());

    // Below the last row nothing toggles.
    wxRect last;
    ASSERT_TRUE(w.list()->GetItemRect(5, last));
    wxUIActionSimulator input;
    input.MouseMove(w.list()->ClientToScreen(wxPoint(last.x + 60, last.GetBottom() + 30)));
    pump(40);
    input.MouseClick();
    pump(100);
    EXPECT_EQ(w.table->checked, (std::set<int32_t>{2}));
}

// The control holds a plain pointer to the image list it shows: every replacement attaches the new list before
// the old one goes, and the table detaches it before it goes itself.
TEST(CCoreCheckTableView, OwnersIconsReplaceTheBoxesWithoutLeavingTheControlAListThatIsGone) {
    CheckTableWindow w(4, 4, [](CTestCheckTable& table) {
        table.checked = {0};
        table.uncheckedIcon = plainIcon(0, 0, 255);
        table.checkedIcon = plainIcon(0, 255, 0);
        table.showingImages = true;
        table.rowIcons = {{0, plainIcon(255, 0, 0)}};
    });
    auto core = w.table->core<ICoreCheckTableView>();
    wx::CCoreTableView& table = w.wxCore();
    wxImageList* images = w.list()->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_EQ(images, table.getImages());
    // Check picture first, then the row's icon after a gap.
    EXPECT_EQ(pictureColour(*images, table.rowImage(0), 8, 8), "0,255,0");
    EXPECT_EQ(pictureColour(*images, table.rowImage(0), 26, 8), "0,0,255");
    EXPECT_EQ(pictureColour(*images, table.rowImage(1), 8, 8), "255,0,0");

    for (int round = 0; round < 3; ++round) {
        core->setCheckIcons(plainIcon(0, 0, 200), plainIcon(0, 200, 0));
        images = w.list()->GetImageList(wxIMAGE_LIST_SMALL);
        ASSERT_EQ(images, table.getImages());
        w.list()->Update();
        EXPECT_EQ(pictureColour(*images, table.rowImage(0), 8, 8), "0,200,0");
    }
    // An icon without a picture fails before anything is replaced.
    const P<IIcon> empty(create<posix::CIcon>(16, 16, std::vector<uint8_t>()).get());
    EXPECT_THROW(core->setCheckIcons(empty, plainIcon(0, 0, 0)), CCastError);
    EXPECT_THROW(core->setCheckIcons(plainIcon(0, 0, 0), P<IIcon>()), CCastError);
    EXPECT_EQ(w.list()->GetImageList(wxIMAGE_LIST_SMALL), images);
    EXPECT_EQ(pictureColour(*images, table.rowImage(0), 8, 8), "0,200,0");

    core->setShowImages(false);
    EXPECT_EQ(w.list()->GetImageList(wxIMAGE_LIST_SMALL), table.getImages());
    // The window goes (and paints no more) after the table let go of its list.
    w.table->getParent()->removeChild(w.table.get());
    pump(60);
}

}  // namespace
}  // namespace zimra::gui::test
