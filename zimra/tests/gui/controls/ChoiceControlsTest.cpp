// Drop lists, tab views and date-time pickers: each in a frame of its own, driven through its interface and by
// input, with the owner and the listeners told as the controls promise.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/timectrl.h>
#include <wx/uiaction.h>

#include "ControlTestSupport.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/wx/CCoreDateTimePicker.h"
#include "zimra/gui/wx/CCoreDropList.h"
#include "zimra/gui/wx/CCoreTabView.h"

namespace zimra::gui::test {
namespace {

// A frame holding the given windows at their places.
struct ChoiceFrame {
    P<CFrameWindow> frame = create<CFrameWindow>(1, String("choices"), false, nullptr, nullptr, nullptr);
    explicit ChoiceFrame(const std::vector<std::pair<IWindow*, CRect>>& places) {
        for (const auto& [window, rect] : places) {
            frame->addChild(window, nullptr);
            window->setRect(rect);
        }
        frame->setPosition(CPoint(40, 40));
        frame->setSize(frame->clientToWindowSize(CSize(420, 260)));
        frame->setVisible(true);
        for (int i = 0; i < 80 && !frame->isShowing(); ++i)
            pump(25);
        pump(150);
    }
    ~ChoiceFrame() {
        frame->dispose();
        pump();
    }
};

template <class T>
T* nativeOf(IWindow& window) {
    return dynamic_cast<T*>(window.getCoreWindow()->getNativeWindow());
}

void pressKey(int key) {
    wxUIActionSimulator input;
    input.Char(key);
    pump(100);
}

TEST(CCoreDropList, MirrorsTheOwnersItemsAndTellsItTheChosenIndex) {
    Log log;
    auto colours = create<CTestDropList>("colours", &log, IDropList::kSelectionOnly,
                                         std::vector<std::string>{"Red", "Green", "Blue"});
    colours->selected = 1;
    auto names = create<CTestDropList>("names", &log, IDropList::kEditable, std::vector<std::string>{"Ann", "Bo"});
    names->selected = 7;
    ChoiceFrame f({{colours.get(), CRect(10, 10, 200, 34)}, {names.get(), CRect(10, 60, 200, 34)}});
    // The owners learn the index the controls really took.
    EXPECT_EQ(log, (Log{"colours selected 1", "names selected -1"}));
    auto* choice = nativeOf<wxChoice>(*colours);
    auto* combo = nativeOf<wxComboBox>(*names);
    ASSERT_TRUE(choice && combo);
    EXPECT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(choice->GetSelection(), 1);

    auto core = colours->core<ICoreDropList>();
    log.clear();
    for (const auto& [index, told] : {std::pair{2, 2}, {5, -1}, {-1, -1}, {0, 0}})
        core->setSelectedIndex(index);
    EXPECT_EQ(log, (Log{"colours selected 2", "colours selected -1", "colours selected -1", "colours selected 0"}));

    // A changed text keeps its item chosen; another item's change leaves the choice alone.
    log.clear();
    colours->items[0]->text = "Crimson";
    core->itemChanged(colours->items[0].get());
    EXPECT_EQ(choice->GetString(0), "Crimson");
    EXPECT_EQ(choice->GetSelection(), 0);
    colours->items[2]->text = "Navy";
    core->itemChanged(colours->items[2].get());
    EXPECT_EQ(choice->GetString(2), "Navy");
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_TRUE(log.empty());
    auto nameCore = names->core<ICoreDropList>();
    nameCore->setSelectedIndex(1);
    names->items[1]->text = "Bob";
    nameCore->itemChanged(names->items[1].get());
    EXPECT_EQ(toUtf8(nameCore->getText()), "Bob");

    // Insertions and removals by index.
    colours->items.insert(colours->items.begin() + 1, create<CTestDropItem>("Amber"));
    core->itemInserted(1, colours->items[1].get());
    colours->items.erase(colours->items.begin() + 3);
    core->itemRemoved(nullptr, 3);
    std::vector<std::string> shown;
    for (unsigned int i = 0; i < choice->GetCount(); ++i)
        shown.push_back(choice->GetString(i).ToStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"Crimson", "Amber", "Green"}));
    EXPECT_EQ(core->getItemIndex(colours->items[2].get()), 2);

    // The natural width follows the longest text; there is no maximum.
    EXPECT_EQ(core->computeSize(2), LayoutInfo(-1, -1, true, true));
    const int32_t before = core->computeSize(1).width;
    colours->items.push_back(create<CTestDropItem>("A colour with a much longer name"));
    core->itemInserted(3, colours->items[3].get());
    EXPECT_GT(core->computeSize(1).width, before);
    core->allItemsRemoved();
    EXPECT_EQ(choice->GetCount(), 0u);

    // The layout gets back the rectangle it gave, though GTK keeps a combo box at least its own height.
    core->setRect(CRect(12, 14, 150, 8));
    EXPECT_EQ(core->getRect(), CRect(12, 14, 150, 8));
    core->setSize(CSize(160, 9));
    EXPECT_EQ(core->getSize(), CSize(160, 9));
    EXPECT_EQ(core->getRect(), CRect(12, 14, 160, 9));
    core->setPosition(CPoint(20, 30));
    EXPECT_EQ(core->getRect(), CRect(20, 30, 160, 9));
}

TEST(CCoreDropList, InputTellsTheOwnerOfChoicesAndTheListenersOfTyping) {
    Log log;
    auto colours = create<CTestDropList>("colours", &log, IDropList::kSelectionOnly,
                                         std::vector<std::string>{"Red", "Green", "Blue"});
    colours->selected = 0;
    auto names = create<CTestDropList>("names", &log, IDropList::kEditable, std::vector<std::string>{"Ann", "Bo"});
    auto owners = create<CControlEventLog>(log, "owner's");
    names->listeners.emplace_back(owners.get(), true);
    ChoiceFrame f({{colours.get(), CRect(10, 10, 200, 34)}, {names.get(), CRect(10, 60, 200, 34)}});
    auto added = create<CControlEventLog>(log, "added");
    names->core<ICoreDropList>()->addTextChangeListener(P<IDropListTextChangeListener>(added.get()));
    log.clear();

    // GTK's combo box takes the arrow keys while it has the focus.
    colours->requestFocus();
    pump(60);
    pressKey(WXK_DOWN);
    EXPECT_EQ(log, Log{"colours selected 1"});
    log.clear();

    names->requestFocus();
    pump(60);
    wxUIActionSimulator().Text("xy");
    pump(100);
    EXPECT_EQ(toUtf8(names->getCoreWindow()->getText()), "xy");
    EXPECT_EQ(log, (Log{"added text names", "owner's text names", "added text names", "owner's text names"}));
    log.clear();

    // A choice from the open list (sent as GTK sends it: the field's new text, then the choice) is no typing.
    auto* combo = nativeOf<wxComboBox>(*names);
    combo->SetSelection(1);
    wxCommandEvent text(wxEVT_TEXT, combo->GetId());
    text.SetEventObject(combo);
    combo->ProcessWindowEvent(text);
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
    chosen.SetEventObject(combo);
    chosen.SetInt(1);
    combo->ProcessWindowEvent(chosen);
    EXPECT_EQ(log, Log{"names selected 1"});

    names->core<ICoreDropList>()->removeTextChangeListener(added.get());
    log.clear();
    combo->SetFocus();
    pump(60);
    combo->SetInsertionPointEnd();
    wxUIActionSimulator().Text("z");
    pump(100);
    EXPECT_EQ(log, Log{"owner's text names"});
}

TEST(CCoreTabView, ShowsTheOwnersTabsAndPlacesItsPageContainer) {
    Log log;
    auto tabs = create<CTestTabView>("tabs", &log, std::vector<std::string>{"First", "Second", "Third"});
    tabs->addChild(tabs->page.get(), nullptr);
    ChoiceFrame f({{tabs.get(), CRect(10, 10, 300, 200)}});
    auto core = tabs->core<ICoreTabView>();
    auto* row = nativeOf<wx::CTabRow>(*tabs);
    ASSERT_TRUE(row);
    // Three tabs and none chosen.
    EXPECT_EQ(row->count(), 3);
    EXPECT_EQ(row->selection(), -1);

    // The page container covers the page area below the tabs.
    const wxRect area = row->pageArea(wxSize(300, 200));
    EXPECT_EQ(tabs->page->getRect(), CRect(area.x, area.y, area.width, area.height));
    EXPECT_GT(area.y, 10);
    EXPECT_EQ(core->windowSizeForClientSize(CSize(area.width, area.height)), CSize(300, 200));
    EXPECT_EQ(core->clientSizeForWindowSize(CSize(300, 200)), CSize(area.width, area.height));
    tabs->setRect(CRect(10, 10, 360, 220));
    const wxRect larger = row->pageArea(wxSize(360, 220));
    EXPECT_EQ(tabs->page->getRect(), CRect(larger.x, larger.y, larger.width, larger.height));

    // The owner's choice is shown and not reported back.
    core->selectTab(tabs->tabs[1].get(), 1);
    EXPECT_EQ(row->selection(), 1);
    EXPECT_TRUE(log.empty());
    tabs->selected = 1;

    tabs->tabs[0]->title = "Renamed";
    core->updateTab(tabs->tabs[0].get());
    EXPECT_EQ(row->title(0), "Renamed");

    // With a tab chosen, an insertion keeps the choice the owner reports.
    tabs->tabs.push_back(create<CTestTab>("Fourth"));
    core->insertTab(3, tabs->tabs[3].get());
    EXPECT_EQ(row->count(), 4);
    EXPECT_EQ(row->selection(), 1);
    core->removeTab(nullptr, 3);
    tabs->tabs.pop_back();
    EXPECT_EQ(row->count(), 3);
}

TEST(CCoreTabView, AClickOrAnArrowKeyTellsTheOwnerOnce) {
    Log log;
    auto tabs = create<CTestTabView>("tabs", &log, std::vector<std::string>{"First", "Second", "Third"});
    tabs->addChild(tabs->page.get(), nullptr);
    ChoiceFrame f({{tabs.get(), CRect(10, 10, 300, 200)}});
    auto* row = nativeOf<wx::CTabRow>(*tabs);
    const wxRect third = row->tabRect(2);
    wxUIActionSimulator input;
    input.MouseMove(row->ClientToScreen(wxPoint(third.x + third.width / 2, third.y + third.height / 2)));
    pump(40);
    input.MouseClick();
    pump(100);
    EXPECT_EQ(log, Log{"tab 2 Third"});
    EXPECT_EQ(row->selection(), 2);
    // A click on the chosen tab changes nothing.
    input.MouseClick();
    pump(100);
    EXPECT_EQ(log, Log{"tab 2 Third"});
    log.clear();
    pressKey(WXK_LEFT);
    EXPECT_EQ(log, Log{"tab 1 Second"});
    log.clear();
    tabs->core<ICoreTabView>()->removeAllTabs();
    EXPECT_EQ(row->count(), 0);
    EXPECT_TRUE(log.empty());
}

TEST(CCoreDateTimePicker, ReadsBackTheValuesOfItsMode) {
    Log log;
    auto date = create<CTestDateTimePicker>("date", &log, true);
    auto time = create<CTestDateTimePicker>("time", &log, false);
    ChoiceFrame f({{date.get(), CRect(10, 10, 200, 34)}, {time.get(), CRect(10, 60, 200, 34)}});
    auto dateCore = date->core<ICoreDateTimePicker>();
    auto timeCore = time->core<ICoreDateTimePicker>();
    DateTimeValue value;

    dateCore->setValue(DateTimeValue{1971, 1, 2, 9, 9, 9, 9});
    dateCore->getValue(value);
    EXPECT_EQ(value, (DateTimeValue{1971, 1, 2, 0, 0, 0, 0}));
    // A day the month does not have changes nothing.
    dateCore->setValue(DateTimeValue{1971, 2, 30});
    dateCore->getValue(value);
    EXPECT_EQ(value, (DateTimeValue{1971, 1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(nativeOf<wxDatePickerCtrl>(*date)->GetValue().GetYear(), 1971);

    timeCore->setValue(DateTimeValue{1999, 12, 31, 14, 30, 0, 0});
    timeCore->getValue(value);
    EXPECT_EQ(value, (DateTimeValue{0, 0, 0, 14, 30, 0, 0}));
    timeCore->setValue(DateTimeValue{0, 0, 0, 25, 0, 0, 0});
    timeCore->getValue(value);
    EXPECT_EQ(value.hour, 14);
    // The time keeps today's date.
    EXPECT_EQ(nativeOf<wxTimePickerCtrl>(*time)->GetValue().GetYear(), wxDateTime::Now().GetYear());

    EXPECT_EQ(timeCore->computeSize(2), LayoutInfo(-1, -1, true, true));
    const LayoutInfo natural = dateCore->computeSize(1);
    EXPECT_GE(natural.width, dateCore->measureText(String("HL.02.01.1971"), P<IFont>()).width + 24);
    EXPECT_TRUE(log.empty());
}

TEST(CCoreDateTimePicker, AUserChangeReachesListenersNewestFirstThenTheCallbacks) {
    Log log;
    auto time = create<CTestDateTimePicker>("time", &log, false);
    auto date = create<CTestDateTimePicker>("date", &log, true);
    auto owners = create<CControlEventLog>(log, "owner's");
    time->listeners.emplace_back(owners.get(), true);
    date->listeners.emplace_back(owners.get(), true);
    ChoiceFrame f({{time.get(), CRect(10, 10, 200, 34)}, {date.get(), CRect(10, 60, 200, 34)}});
    auto core = time->core<ICoreDateTimePicker>();
    auto second = create<CControlEventLog>(log, "second");
    auto third = create<CControlEventLog>(log, "third");
    core->addListener(P<IDateTimePickerDateTimeChangeListener>(second.get()));
    core->addListener(third.get());
    core->setValue(DateTimeValue{0, 0, 0, 14, 30, 0, 0});
    log.clear();

    // The generic time field steps the hour under the cursor with the Up key.
    auto* field = nativeOf<wxTimePickerCtrl>(*time);
    time->requestFocus();
    pump(60);
    pressKey(WXK_UP);
    DateTimeValue value;
    core->getValue(value);
    ASSERT_EQ(value.hour, 15) << "hour " << value.hour << ", minute " << value.minute;
    EXPECT_EQ(log, (Log{"third time 0 0-0-0 15:30:0.0", "second time 0 0-0-0 15:30:0.0",
                        "owner's time 0 0-0-0 15:30:0.0", "first callback 0-0-0 15:30:0.0", "second callback"}));
    (void)field;

    // A removed listener hears no more; a date change carries only the date.
    core->removeListener(second.get());
    log.clear();
    auto* picker = nativeOf<wxDatePickerCtrl>(*date);
    wxDateEvent changed(picker, wxDateTime(24, wxDateTime::Dec, 2026), wxEVT_DATE_CHANGED);
    picker->ProcessWindowEvent(changed);
    EXPECT_EQ(log, (Log{"owner's date 1 2026-12-24 0:0:0.0", "first callback 2026-12-24 0:0:0.0", "second callback"}));
}

}  // namespace
}  // namespace zimra::gui::test
