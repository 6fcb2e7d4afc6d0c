// The framework's controls on wx: one frame holding every control, driven through the controls' interfaces and
// by input, and the value mappings of sliders, progress bars and word-wrapped labels.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>

#include "ControlTestSupport.h"
#include "OwnerDrawnTestSupport.h"
#include "testsupport/RunTool.h"
#include "zimra/CCastError.h"
#include "zimra/CValueList.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/wx/CCoreButtonControls.h"
#include "zimra/gui/wx/CCoreRangeControls.h"
#include "zimra/gui/wx/CCoreScrollPanel.h"
#include "zimra/gui/wx/CCoreTabView.h"
#include "zimra/gui/wx/CCoreTableView.h"
#include "zimra/gui/wx/CCoreTextControls.h"

namespace zimra::gui::test {
namespace {

template <class T>
T* native(IWindow& window) {
    return dynamic_cast<T*>(window.getCoreWindow()->getNativeWindow());
}

void waitUntilShowing(IWindow& window) {
    for (int i = 0; i < 80 && !window.isShowing(); ++i)
        pump(25);
    pump(150);
}

// A click of the real mouse (XTest) in the middle of the control.
void clickOn(IWindow& window) {
    wxWindow* control = window.getCoreWindow()->getNativeWindow();
    const wxRect rect = control->GetScreenRect();
    wxUIActionSimulator input;
    input.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    pump(40);
    input.MouseClick();
    pump(80);
}

// The frame with one of every control.
struct ControlWindow {
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 510;
    Log log;
    P<CFrameWindow> frame = create<CFrameWindow>(1, String("controls"), false, nullptr, nullptr, nullptr);
    P<CTestTextField> label = create<CTestTextField>("label", &log);
    P<CTestTextArea> area = create<CTestTextArea>("area", &log);
    P<CTestEditField> edit = create<CTestEditField>("edit", &log);
    P<CTestEditField> secret;
    P<CTestEditArea> notes = create<CTestEditArea>("notes", &log);
    P<CTestCheckBox> check = create<CTestCheckBox>("check", &log);
    P<CTestSelectField> first = create<CTestSelectField>("first", &log);
    P<CTestSelectField> second = create<CTestSelectField>("second", &log);
    P<CTestButton> button = create<CTestButton>("button", &log);
    P<CTestSliderBar> slider = create<CTestSliderBar>("slider", &log);
    P<CTestProgressBar> progress = create<CTestProgressBar>("progress", &log);
    P<CTestCheckTable> table = create<CTestCheckTable>(&log, 5, 5);
    P<CTestDropList> choice = create<CTestDropList>("choice", &log, IDropList::kSelectionOnly,
                                                    std::vector<std::string>{"Audio CD", "Data disc", "Video"});
    P<CTestDropList> combo = create<CTestDropList>("combo", &log, IDropList::kEditable,
                                                   std::vector<std::string>{"Disc one", "Disc two"});
    P<CTestDateTimePicker> date = create<CTestDateTimePicker>("date", &log, true);
    P<CTestDateTimePicker> time = create<CTestDateTimePicker>("time", &log, false);
    P<CTestTabView> tabs = create<CTestTabView>("tabs", &log, std::vector<std::string>{"General", "Files", "Burn"});
    // The self-painted controls write into a log of their own: their paints come whenever the screen asks.
    Log drawnLog;
    P<CTestImageButton> imageButton = create<CTestImageButton>("imagebutton", &drawnLog);
    P<CTestCanvas> canvas = create<CTestCanvas>("canvas", &drawnLog);
    P<CTestPainter> painter = create<CTestPainter>(drawnLog, "painter", 0xC08040);
    P<CTestImageDisplay> display = create<CTestImageDisplay>("display", &drawnLog);
    P<CTestScrollPanel> scroll = create<CTestScrollPanel>("scroll", &drawnLog);
    P<CControlEventLog> listener = create<CControlEventLog>(log, "owner's");

    ControlWindow() {
        auto values = create<CValueList>(false);
        values->setBool(String("password"), true);
        secret = create<CTestEditField>("secret", &log, values.get());
        frame->setBackgroundColor(0xFFFFFF);
        frame->setText(String("Controls"));
        label->setText(String("Label & text"));
        area->setText(String(u"Words that wrap inside the area"));
        edit->listeners.emplace_back(listener.get(), true);
        check->setText(String("Check"));
        check->checked = true;
        first->setText(String("First"));
        first->selected = true;
        second->setText(String("Second"));
        button->setText(String("Save & close"));
        button->listeners.emplace_back(listener.get(), true);
        slider->value = 25;
        table->checked = {0, 3};
        table->showingImages = true;
        table->rowIcons = {{1, plainIcon(40, 120, 220)}, {2, plainIcon(200, 90, 30)}};
        choice->selected = 1;
        combo->selected = 0;
        tabs->selected = 1;
        tabs->page->setText(String("Page of the second tab"));
        tabs->addChild(tabs->page.get(), nullptr);
        imageButton->setText(String("Burn"));
        imageButton->image = makeFilledImage(16, 16, 0x20A020, 255);
        canvas->painter = PFrail<ICanvasWindowPainter>(painter.get(), false);
        canvas->doubleBuffered = true;
        display->image = makeFilledImage(40, 30, 0x2020C0, 255);
        display->scaleToFit = true;
        scroll->content = create<CTestScrollContent>("content", &drawnLog);
        scroll->top = create<CTestScrollTop>("top", &drawnLog);
        scroll->content->setBackgroundColor(0x80E0E0);
        scroll->top->setBackgroundColor(0x606060);
        const std::vector<std::pair<IWindow*, CRect>> places = {
            {label.get(), CRect(10, 10, 200, 24)},   {area.get(), CRect(10, 40, 120, 60)},
            {edit.get(), CRect(10, 110, 200, 34)},   {secret.get(), CRect(10, 150, 200, 34)},
            {notes.get(), CRect(220, 10, 200, 90)},  {check.get(), CRect(220, 110, 200, 28)},
            {first.get(), CRect(220, 140, 100, 28)}, {second.get(), CRect(320, 140, 100, 28)},
            {button.get(), CRect(220, 180, 200, 36)}, {slider.get(), CRect(10, 230, 410, 40)},
            {progress.get(), CRect(10, 280, 410, 20)}, {table.get(), CRect(440, 10, 190, 130)},
            {choice.get(), CRect(440, 150, 190, 34)}, {combo.get(), CRect(440, 192, 190, 34)},
            {date.get(), CRect(440, 234, 190, 34)},  {time.get(), CRect(440, 276, 190, 34)},
            {tabs.get(), CRect(10, 318, 620, 92)},    {imageButton.get(), CRect(10, 420, 140, 34)},
            {canvas.get(), CRect(160, 420, 100, 80)},  {display.get(), CRect(270, 420, 120, 80)},
            {scroll.get(), CRect(400, 420, 230, 80)}};
        for (const auto& [window, rect] : places) {
            frame->addChild(window, nullptr);
            window->setRect(rect);
        }
        for (const auto& [window, rect] : {std::pair<IWindow*, CRect>{scroll->top.get(), CRect(0, 0, 230, 16)},
                                           {scroll->content.get(), CRect(0, 16, 400, 200)}}) {
            scroll->addChild(window, nullptr);
            window->setRect(rect);
        }
        scroll->core<ICoreScrollPanel>()->updateScrollBars();
        frame->setPosition(CPoint(30, 30));
        frame->setSize(frame->clientToWindowSize(CSize(kWidth, kHeight)));
        frame->setVisible(true);
        waitUntilShowing(*frame);
        date->core<ICoreDateTimePicker>()->setValue(DateTimeValue{1971, 1, 2});
        time->core<ICoreDateTimePicker>()->setValue(DateTimeValue{0, 0, 0, 14, 30, 0, 0});
        pump(60);
        log.clear();
    }
    ~ControlWindow() {
        frame->dispose();
        pump();
    }
};

TEST(Controls, EveryControlAnswersItsInterfaceAndTellsItsOwner) {
    ControlWindow w;
    ASSERT_TRUE(w.frame->isShowing());

    // Labels: ampersands are text, the alignment codes fall back to left.
    EXPECT_EQ(toUtf8(w.label->getCoreWindow()->getText()), "Label & text");
    EXPECT_EQ(native<wxWindow>(*w.label)->GetLabel(), "Label && text");
    auto labelCore = w.label->core<ICoreTextField>();
    for (const auto& [kind, expected] : {std::pair{1, 1}, {2, 2}, {5, 0}, {-1, 0}, {0, 0}}) {
        labelCore->setAlignment(kind);
        EXPECT_EQ(labelCore->getAlignment(), expected) << kind;
    }
    EXPECT_EQ(w.label->core<ICoreWindow>()->computeSize(2), LayoutInfo(-1, -1, true, true));

    // Edit boxes: text set through the interface is reported as a change to the owner's listeners.
    auto editCore = w.edit->core<ICoreEditField>();
    editCore->setText(String("abc"));
    EXPECT_EQ(w.log, Log{"owner's text edit"});
    EXPECT_EQ(toUtf8(editCore->getText()), "abc");
    editCore->setReadOnly(true);
    EXPECT_FALSE(native<wxTextCtrl>(*w.edit)->IsEditable());
    editCore->setReadOnly(false);
    const LayoutInfo least = editCore->computeSize(0);
    EXPECT_GT(least.width, 0);
    editCore->setText(String("a much longer text than three letters"));
    EXPECT_GT(editCore->computeSize(1).width, least.width);
    EXPECT_EQ(editCore->computeSize(0), least);

    // Only a box made with "password" masks; 0 never switches masking off.
    auto secretCore = w.secret->core<ICoreEditField>();
    EXPECT_TRUE(native<wxTextCtrl>(*w.secret)->HasFlag(wxTE_PASSWORD));
    secretCore->setPasswordChar(u'*');
    secretCore->setPasswordChar(0);
    EXPECT_EQ(dynamic_cast<wx::CCoreEditField*>(secretCore.get())->getPasswordChar(), u'*');
    editCore->setPasswordChar(u'*');
    EXPECT_EQ(dynamic_cast<wx::CCoreEditField*>(editCore.get())->getPasswordChar(), 0);

    // Multi-line boxes speak LF; a lone CR stays what it is.
    auto notesCore = w.notes->core<ICoreEditArea>();
    for (const auto& [in, out] : {std::pair<const char*, const char*>{"a\nb", "a\nb"}, {"a\r\nb", "a\nb"},
                                  {"a\rb", "a\rb"}, {"x\r\n\r\ny", "x\n\ny"}}) {
        notesCore->setText(fromUTF8(std::string_view(in)));
        EXPECT_EQ(toUtf8(notesCore->getText()), out);
    }
    EXPECT_EQ(native<wxTextCtrl>(*w.notes)->GetNumberOfLines(), 3);

    // Check box: the owner's state at creation, one change per differing value.
    auto checkCore = w.check->core<ICoreCheckBox>();
    EXPECT_TRUE(native<wxCheckBox>(*w.check)->GetValue());
    checkCore->setChecked(false);
    EXPECT_FALSE(checkCore->isChecked());
    checkCore->setChecked(true);
    EXPECT_TRUE(checkCore->isChecked());

    // Select fields start as their owners say; the control never unmarks another.
    EXPECT_TRUE(native<wxRadioButton>(*w.first)->GetValue());
    EXPECT_FALSE(native<wxRadioButton>(*w.second)->GetValue());

    // Button: ampersands come back single.
    auto buttonCore = w.button->core<ICoreButton>();
    EXPECT_EQ(toUtf8(buttonCore->getText()), "Save & close");
    EXPECT_EQ(native<wxButton>(*w.button)->GetLabel(), "Save && close");

    // Slider: the owner's value on the track (maximum 100, step 1).
    EXPECT_EQ(native<wxSlider>(*w.slider)->GetMax(), 100);
    EXPECT_EQ(native<wxSlider>(*w.slider)->GetValue(), 25);
    auto sliderCore = w.slider->core<ICoreSliderBar>();
    sliderCore->setValue(37.5);
    EXPECT_EQ(native<wxSlider>(*w.slider)->GetValue(), 38);

    // Progress bar: the ratio on 0..65535; nothing is shown before the first value.
    EXPECT_EQ(native<wxGauge>(*w.progress)->GetValue(), 0);
    auto progressCore = w.progress->core<ICoreProgressBar>();
    progressCore->setValue(50);
    EXPECT_EQ(native<wxGauge>(*w.progress)->GetValue(), 32768);

    // Check table: the owner's check states and icons, rows in the owner's order.
    w.log.clear();
    auto* list = native<wxListCtrl>(*w.table);
    EXPECT_EQ(list->GetItemCount(), 5);
    EXPECT_EQ(list->GetItemText(2).ToStdString(), "row 2");
    auto& tableCore = dynamic_cast<wx::CCoreTableView&>(*w.table->getCoreWindow());
    EXPECT_NE(tableCore.rowImage(0), tableCore.rowImage(4));
    EXPECT_NE(tableCore.rowImage(1), tableCore.rowImage(2));
    w.table->core<ICoreTableView>()->setRowState(1, kRowSelected, kRowSelected);
    EXPECT_EQ(w.table->core<ICoreTableView>()->getSelectedRows(), std::vector<int32_t>{1});

    // Drop lists, date and time fields and tabs start as their owners say.
    EXPECT_EQ(native<wxChoice>(*w.choice)->GetStringSelection(), "Data disc");
    EXPECT_EQ(native<wxComboBox>(*w.combo)->GetValue(), "Disc one");
    DateTimeValue value;
    w.date->core<ICoreDateTimePicker>()->getValue(value);
    EXPECT_EQ(value, (DateTimeValue{1971, 1, 2}));
    EXPECT_EQ(native<wx::CTabRow>(*w.tabs)->selection(), 1);
    EXPECT_EQ(w.log, (Log{}));

    // The self-painted controls: the image button's text, the canvas's painter, the display's image and
    // natural size, the scroll panel's bars for content larger than it.
    EXPECT_EQ(toUtf8(w.imageButton->core<ICoreImageButton>()->getText()), "Burn");
    EXPECT_EQ(w.canvas->core<ICoreCanvasWindow>()->getPainter().get(), w.painter.get());
    auto displayCore = w.display->core<ICoreImageDisplay>();
    EXPECT_EQ(displayCore->getImage().get(), w.display->image.get());
    displayCore->setScaleToFit(false);
    EXPECT_EQ(displayCore->computeSize(1), LayoutInfo(40, 30, true, true));
    displayCore->setScaleToFit(true);
    auto* scrollCore = dynamic_cast<wx::CCoreScrollPanel*>(w.scroll->core<ICoreScrollPanel>().get());
    EXPECT_TRUE(scrollCore->isHorizontalBarShown());
    EXPECT_TRUE(scrollCore->isVerticalBarShown());
    EXPECT_EQ(scrollCore->getMaxScroll().y, 200 - scrollCore->getViewportSize().height);

    // Enabling and focus go through the framework windows.
    w.button->setEnabled(false);
    EXPECT_FALSE(native<wxButton>(*w.button)->IsEnabled());
    w.button->setEnabled(true);
    EXPECT_TRUE(native<wxButton>(*w.button)->IsEnabled());
    w.imageButton->setEnabled(false);
    EXPECT_FALSE(native<wxWindow>(*w.imageButton)->IsEnabled());
    w.imageButton->setEnabled(true);
    w.notes->requestFocus();
    pump(60);
    EXPECT_EQ(wxWindow::FindFocus(), w.notes->getCoreWindow()->getNativeWindow());
    w.choice->setEnabled(false);
    EXPECT_FALSE(native<wxChoice>(*w.choice)->IsEnabled());
    w.choice->setEnabled(true);
    w.tabs->requestFocus();
    pump(60);
    EXPECT_EQ(wxWindow::FindFocus(), w.tabs->getCoreWindow()->getNativeWindow());
}

// The window as the user sees it, kept beside the test results and compared with the committed picture; glyph
// edges move with font hinting, so pixels may differ by a shade and a few percent of them may differ outright.
TEST(Controls, LookLikeTheReferencePicture) {
    KILN_REQUIRE_TOOL("import");
    KILN_REQUIRE_TOOL("compare");
    KILN_REQUIRE_TOOL("identify");
    ControlWindow w;
    ASSERT_TRUE(w.frame->isShowing());
    w.button->requestFocus();
    pump(200);
    const std::filesystem::path artefacts = std::filesystem::path(KILN_BINARY_DIR) / "test-artefacts";
    std::filesystem::create_directories(artefacts);
    const std::filesystem::path shot = artefacts / "controls-window.png";
    const wxRect client = w.frame->getCoreWindow()->getNativeWindow()->GetScreenRect();
    const wxPoint origin = w.frame->getCoreWindow()->getNativeWindow()->GetClientAreaOrigin();
    const std::string crop = std::to_string(ControlWindow::kWidth) + "x" + std::to_string(ControlWindow::kHeight) + "+" + std::to_string(client.x + origin.x) + "+" + std::to_string(client.y + origin.y);
    const auto grabbed = kiln::test::runTool({"import", "-window", "root", "-crop", crop, "+repage", shot.string()});
    ASSERT_TRUE(grabbed.ok()) << grabbed.err;
    const std::filesystem::path reference = std::filesystem::path(KILN_TEST_DATA_DIR) / "gui/controls-window.png";
    if (std::getenv("KILN_UPDATE_REFERENCE")) {
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written to " << reference;
    }
    ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
    // compare measures only the common part of pictures of different sizes.
    const auto sizeOf = [](const std::filesystem::path& picture) {
        return kiln::test::runTool({"identify", "-format", "%wx%h", picture.string()}).out;
    };
    ASSERT_EQ(sizeOf(reference), sizeOf(shot)) << "the window changed its size: see " << shot;
    const auto result =
        kiln::test::runTool({"compare", "-metric", "AE", "-fuzz", "10%", shot.string(), reference.string(), "null:"});
    ASSERT_NE(result.exitCode, 2) << result.err;
    const long differing = std::strtol(result.err.c_str(), nullptr, 10);
    EXPECT_LE(differing, ControlWindow::kWidth * ControlWindow::kHeight / 25) << "pixels differing from " << reference << ": " << result.err << " (see "
                                         << shot << ")";
}

TEST(Controls, InputReachesTheOwnersWithTheirNotifications) {
    ControlWindow w;
    ASSERT_TRUE(w.frame->isShowing());
    auto later = create<CControlEventLog>(w.log, "added");
    w.button->core<ICoreButton>()->addButtonListener(later);

    clickOn(*w.button);
    EXPECT_EQ(w.log, (Log{"added clicked button", "owner's clicked button", "click callback"}));
    w.log.clear();
    w.button->core<ICoreButton>()->removeButtonListener(later.get());
    w.button->setEnabled(false);
    clickOn(*w.button);
    EXPECT_TRUE(w.log.empty());

    clickOn(*w.check);
    EXPECT_EQ(w.log, Log{"checked false"});
    EXPECT_FALSE(w.check->core<ICoreCheckBox>()->isChecked());
    w.log.clear();

    clickOn(*w.second);
    EXPECT_EQ(w.log, Log{"second selected true"});
    EXPECT_TRUE(native<wxRadioButton>(*w.first)->GetValue());
    w.log.clear();
    clickOn(*w.second);
    EXPECT_EQ(w.log, Log{"second selected true"});
    w.log.clear();

    w.edit->requestFocus();
    pump(60);
    native<wxTextCtrl>(*w.edit)->SetInsertionPointEnd();
    wxUIActionSimulator().Text("xy");
    pump(100);
    EXPECT_EQ(toUtf8(w.edit->getCoreWindow()->getText()), "xy");
    EXPECT_EQ(w.log, (Log{"owner's text edit", "owner's text edit"}));
    w.log.clear();

    // GTK's scale takes no synthesised drag reliably: the slider's own event is sent as the control would.
    auto* track = native<wxSlider>(*w.slider);
    w.slider->core<ICoreSliderBar>()->setMaximum(2.0);
    w.slider->core<ICoreSliderBar>()->setStep(0.02);
    track->SetValue(50);
    wxCommandEvent moved(wxEVT_SLIDER, track->GetId());
    moved.SetEventObject(track);
    moved.SetInt(50);
    track->ProcessWindowEvent(moved);
    EXPECT_EQ(w.log, (Log{"slider value 1.000000", "slider callback"}));
    EXPECT_EQ(w.slider->core<ICoreSliderBar>()->getValue(), 1.0);
}

TEST(Controls, OwnersAreNotKeptAliveByTheirControls) {
    Log log;
    auto frame = create<CFrameWindow>(1, String("frame"), false, nullptr, nullptr, nullptr);
    std::vector<std::string> gone;
    auto check = create<CTestCheckBox>("check", &log);
    auto select = create<CTestSelectField>("select", &log);
    for (IWindow* window : {static_cast<IWindow*>(check.get()), static_cast<IWindow*>(select.get())}) {
        frame->addChild(window, nullptr);
        ASSERT_TRUE(window->isRealized());
        window->addObjectDestructListener(P<IObjectDestructListener>(create<CEventLog>(gone, "owner").get()));
        frame->removeChild(window);
    }
    check = nullptr;
    select = nullptr;
    EXPECT_EQ(gone, (std::vector<std::string>{"owner destruct", "owner destruct"}));
    frame->dispose();
    pump();
}

TEST(Controls, AControlNeedsAParentWithASystemWindow) {
    Log log;
    auto parentless = create<CTestCheckBox>("check", &log);
    auto factory = create<wx::CCoreCheckBoxFactory>(nullptr);
    EXPECT_THROW(factory->create(parentless.get(), nullptr, true), CCastError);
}

TEST(CCoreSliderBar, MapsValuesOntoTrackPositions) {
    struct Case {
        double maximum, step, ticks, value;
        int32_t count, frequency, position;
    };
    for (const Case& c : {Case{100, 1, 10, 37.5, 100, 10, 38}, Case{1.0, 0, 0, 0.25, 32767, 32767, 8192},
                          Case{100, 1, 10, 250, 100, 10, 100}, Case{100, 1, 0, -20, 100, 100, -19},
                          Case{0, 1, 10, 5, 0, 0, 0}, Case{10, 0.5, 2.5, 0, 20, 5, 0}}) {
        auto slider = create<wx::CCoreSliderBar>(nullptr, nullptr, nullptr);
        slider->setMaximum(c.maximum);
        slider->setStep(c.step);
        slider->setTickSpacing(c.ticks);
        slider->setValue(c.value);
        EXPECT_EQ(slider->getPositionCount(), c.count) << c.maximum << " " << c.step;
        EXPECT_EQ(slider->getTickFrequency(), c.frequency) << c.maximum << " " << c.ticks;
        EXPECT_EQ(slider->getPosition(), c.position) << c.value;
    }
    // Without positions a move is ignored.
    auto empty = create<wx::CCoreSliderBar>(nullptr, nullptr, nullptr);
    empty->setMaximum(0.4);
    empty->setStep(1);
    empty->thumbMoved(3);
    EXPECT_EQ(empty->getValue(), 0.0);
}

TEST(CCoreProgressBar, MapsTheRatioOntoItsRange) {
    struct Case {
        double value, maximum;
        int32_t position;
    };
    for (const Case& c : {Case{50, 100, 32768}, Case{1, 3, 21845}, Case{0, 100, 0}, Case{100, 100, 65535},
                          Case{150, 100, 65535}, Case{5, 0, 0}, Case{-5, 100, 0}}) {
        auto bar = create<wx::CCoreProgressBar>(nullptr, nullptr, nullptr);
        bar->setMaximum(c.maximum);
        bar->setValue(c.value);
        EXPECT_EQ(bar->getPosition(), c.position) << c.value << " of " << c.maximum;
    }
}

TEST(CCoreTextArea, WrapsAtSpacesAndLineEndsButNeverInsideAWord) {
    // Every character is 10 wide.
    const auto measure = [](std::u16string_view text) { return static_cast<int32_t>(text.size()) * 10; };
    struct Case {
        const char16_t* text;
        int32_t width;
        int32_t lines;
    };
    for (const Case& c : {Case{u"", 100, 1}, Case{u"abc", 0, 1}, Case{u"ab cd", 20, 2}, Case{u"ab cd", 50, 1},
                          Case{u"abcdefgh", 30, 1}, Case{u"a\r\n\r\nb", 100, 3}, Case{u"a\nb\rc", 100, 3},
                          Case{u"one two three four", 90, 3}, Case{u"one two three", 130, 1}, Case{u"x\ty z", 10, 3}}) {
        EXPECT_EQ(wx::CCoreTextArea::countWrappedLines(c.text, c.width, measure), c.lines)
            << "width " << c.width << ", " << std::u16string_view(c.text).size() << " characters";
    }
}

}  // namespace
}  // namespace zimra::gui::test
