// The self-painted controls on wx: image button, canvas, image display and scroll panel, driven through their
// interfaces and by input, their paints checked pixel by pixel, and the computations behind them.
#include <gtest/gtest.h>

#include <wx/scrolbar.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include <algorithm>
#include <filesystem>

#include "OwnerDrawnTestSupport.h"
#include "testsupport/RunTool.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/wx/CCoreCanvasWindow.h"
#include "zimra/gui/wx/CCoreImageButton.h"
#include "zimra/gui/wx/CCoreImageDisplay.h"
#include "zimra/gui/wx/CCoreScrollPanel.h"
#include "zimra/gui/wx/CDIBDraw.h"
#include "zimra/gui/wx/CWindowSystem.h"

namespace zimra::gui::test {
namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kGrey = 0xC0C0C0;

// The COLORREF of a pixel of an off-screen context's image.
uint32_t colorAt(IRGBAImage& image, int32_t x, int32_t y) {
    const uint8_t* p = image.getPixels() + static_cast<ptrdiff_t>(y) * image.getStride() + x * 4;
    return uint32_t(p[2]) | (uint32_t(p[1]) << 8) | (uint32_t(p[0]) << 16);
}

void waitForScreen(IWindow& window) {
    for (int i = 0; i < 80 && !window.isShowing(); ++i)
        pump(25);
    pump(150);
}

wxWindow* drawnNativeOf(IWindow& window) {
    return window.getCoreWindow()->getNativeWindow();
}

// The middle of a window on the screen.
wxPoint middleOf(IWindow& window) {
    const wxRect rect = drawnNativeOf(window)->GetScreenRect();
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

TEST(CCoreImageDisplay, FitsTheImageKeepingItsShape) {
    struct Case {
        CSize image;
        bool fit;
        CSize window;
        CSize shown;
    };
    for (const Case& c : {Case{{200, 100}, true, {100, 100}, {100, 50}}, Case{{200, 100}, false, {100, 100}, {200, 100}},
                          Case{{100, 100}, true, {300, 150}, {150, 150}}, Case{{3, 2}, true, {100, 100}, {100, 67}},
                          Case{{100, 0}, true, {100, 100}, {0, 0}}, Case{{0, 100}, true, {100, 100}, {0, 0}},
                          Case{{100, 50}, true, {100, 0}, {0, 0}}, Case{{100, 50}, true, {0, 100}, {0, 0}},
                          Case{{100, 0}, false, {100, 100}, {100, 0}}}) {
        auto image = makeFilledImage(c.image.width, c.image.height, kRed, 255);
        EXPECT_EQ(wx::CCoreImageDisplay::displaySize(image.get(), c.fit, c.window), c.shown)
            << c.image.width << "x" << c.image.height << " in " << c.window.width << "x" << c.window.height;
    }
    EXPECT_EQ(wx::CCoreImageDisplay::displaySize(nullptr, true, CSize(10, 10)), CSize());
}

// Paints into off-screen contexts standing in for the window; the context starts blue, so that whatever the
// display leaves unpainted, or blends with, shows.
TEST(CCoreImageDisplay, PaintsTheImageCentredOverItsBackground) {
    auto buffers = create<wx::CWindowSystem>();
    const auto paint = [&](IImage* image, bool fit, CSize window) {
        auto target = create<wx::CDIBDraw>(std::max(window.width, 1), std::max(window.height, 1));
        target->setColor(kBlue);
        target->fillRect(CRect(0, 0, 400, 400));
        wx::CCoreImageDisplay::paint(*target, buffers.get(), window, image, fit, kGrey);
        return target->getImage();
    };
    struct Probe {
        int32_t x, y;
        uint32_t color;
    };
    const auto expectPixels = [](IRGBAImage& image, std::initializer_list<Probe> probes, const char* what) {
        for (const Probe& p : probes)
            EXPECT_EQ(colorAt(image, p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
    };

    // Fitted: 200 x 100 into 100 x 100 is 100 x 50 at (0, 25), grey above and below.
    auto wide = makeFilledImage(200, 100, kRed, 255);
    expectPixels(*paint(wide.get(), true, CSize(100, 100)),
                 {{50, 10, kGrey}, {50, 24, kGrey}, {50, 25, kRed}, {0, 50, kRed}, {99, 74, kRed}, {50, 75, kGrey}},
                 "fitted");
    // At its own size the same image is centred at (-50, 0) and clipped on both sides.
    expectPixels(*paint(wide.get(), false, CSize(100, 100)), {{0, 0, kRed}, {99, 99, kRed}}, "natural");
    // Scaled up: 100 x 100 into 300 x 150 is 150 x 150 at (75, 0).
    auto square = makeFilledImage(100, 100, kGreen, 255);
    expectPixels(*paint(square.get(), true, CSize(300, 150)),
                 {{74, 75, kGrey}, {75, 75, kGreen}, {224, 75, kGreen}, {225, 75, kGrey}}, "scaled up");
    // Half-transparent red is composed over the grey background, never over what the window held.
    auto glass = makeFilledImage(20, 20, kRed, 128);
    const P<IRGBAImage> composed = paint(glass.get(), false, CSize(40, 40));
    const uint32_t mixed = colorAt(*composed, 20, 20);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), (255 + 0xC0) / 2, 2);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 0xC0 / 2, 2);
    expectPixels(*composed, {{5, 5, kGrey}, {35, 35, kGrey}}, "composed margins");
    // Without a window system to lend a buffer the image is composed in place, over the background all the same.
    auto inPlace = create<wx::CDIBDraw>(40, 40);
    inPlace->setColor(kBlue);
    inPlace->fillRect(CRect(0, 0, 40, 40));
    wx::CCoreImageDisplay::paint(*inPlace, nullptr, CSize(40, 40), glass.get(), false, kGrey);
    EXPECT_EQ(colorAt(*inPlace->getImage(), 20, 20), mixed);
    // Nothing to show, or nowhere to show it: the background only, and no division by zero.
    auto flat = makeFilledImage(100, 0, kRed, 255);
    auto thin = makeFilledImage(0, 100, kRed, 255);
    for (IImage* image : {static_cast<IImage*>(nullptr), static_cast<IImage*>(flat.get()),
                          static_cast<IImage*>(thin.get())})
        expectPixels(*paint(image, true, CSize(60, 40)), {{0, 0, kGrey}, {30, 20, kGrey}, {59, 39, kGrey}}, "empty");
    paint(wide.get(), true, CSize(60, 0));
    paint(flat.get(), false, CSize(60, 40));
}

TEST(CCoreImageButton, PicksItsLookAndPlacesImageAndText) {
    struct Look {
        bool disabled, pressed, hot, isDefault;
        int32_t state;
    };
    for (const Look& l : {Look{true, true, true, true, 4}, Look{false, true, true, true, 3},
                          Look{false, false, true, true, 2}, Look{false, false, false, true, 5},
                          Look{false, false, false, false, 1}, Look{true, false, true, false, 4}}) {
        EXPECT_EQ(wx::CCoreImageButton::stateFor(l.disabled, l.pressed, l.hot, l.isDefault), l.state)
            << l.disabled << l.pressed << l.hot << l.isDefault;
    }
    const CRect content(3, 3, 94, 24);
    const CSize icon(16, 16);
    // Image and text: the image at the left, centred vertically, the text two pixels right of it.
    const auto both = wx::CCoreImageButton::place(content, &icon, true);
    EXPECT_EQ(both.image, CPoint(3, 7));
    EXPECT_EQ(both.text, CRect(21, 3, 76, 24));
    // The image alone is centred both ways; the text alone takes the whole content.
    EXPECT_EQ(wx::CCoreImageButton::place(content, &icon, false).image, CPoint(42, 7));
    EXPECT_EQ(wx::CCoreImageButton::place(content, nullptr, true).text, content);
    // A larger image than the content is centred with negative offsets (and clipped when drawn).
    const CSize large(40, 40);
    EXPECT_EQ(wx::CCoreImageButton::place(CRect(3, 3, 20, 20), &large, false).image, CPoint(-7, -7));
}

TEST(CCoreScrollPanel, ReservesRoomForTheBarsTheContentNeeds) {
    const wx::ScrollBarMetrics m{17, 15, 13, 11};
    struct Case {
        int32_t mode;
        CSize panel, content, top, viewport;
    };
    for (const Case& c : {
             // The horizontal bar lowers the viewport below the content's height: the vertical one follows.
             Case{3, {200, 300}, {500, 300}, {0, 0}, {183, 285}},
             Case{3, {600, 400}, {500, 300}, {0, 0}, {600, 400}},
             Case{3, {600, 300}, {500, 310}, {0, 0}, {583, 300}},
             Case{1, {200, 300}, {500, 400}, {0, 0}, {200, 285}},
             Case{2, {200, 300}, {500, 400}, {0, 0}, {183, 300}},
             Case{0, {200, 300}, {500, 400}, {0, 0}, {200, 300}},
             // A top panel wider than the viewport also needs the horizontal bar, and takes its height.
             Case{3, {200, 300}, {100, 100}, {250, 20}, {200, 265}},
         }) {
        EXPECT_EQ(wx::CCoreScrollPanel::viewportFor(c.mode, c.panel, c.content, c.top, m), c.viewport)
            << "mode " << c.mode << " panel " << c.panel.width << "x" << c.panel.height;
    }
}

TEST(CCoreScrollPanel, ReportsSizesThatLeaveRoomForTheArrows) {
    const wx::ScrollBarMetrics m{17, 15, 13, 11};
    const LayoutInfo content(300, 400, true, false);
    const LayoutInfo top(250, 20, false, true);
    struct Case {
        int32_t mode;
        LayoutInfo natural;
    };
    for (const Case& c : {Case{0, {300, 420, false, false}}, Case{1, {26, 435, true, false}},
                          Case{2, {317, 42, false, true}}, Case{3, {43, 57, true, true}}}) {
        EXPECT_EQ(wx::CCoreScrollPanel::naturalSize(c.mode, content, top, m), c.natural) << "mode " << c.mode;
    }
    // Vertical only with a 20 high top panel: 20 and two arrows, whatever the content's height.
    EXPECT_EQ(wx::CCoreScrollPanel::naturalSize(2, LayoutInfo(10, 5000, true, true), top, m).height, 42);
    struct Largest {
        LayoutInfo content, top, largest;
    };
    for (const Largest& c : {Largest{{-1, -1, true, true}, {-1, -1, false, false}, {-1, -1, false, true}},
                             Largest{{300, 400, true, true}, {200, 50, false, true}, {200, 400, false, true}},
                             Largest{{100, -1, true, false}, {200, 50, true, true}, {100, 49, true, false}},
                             Largest{{100, -1, true, true}, {200, 50, false, true}, {100, 49, false, true}},
                             Largest{{100, 80, true, true}, {-1, 50, true, true}, {100, 80, true, true}}}) {
        EXPECT_EQ(wx::CCoreScrollPanel::largestSize(c.content, c.top), c.largest)
            << c.content.width << "x" << c.content.height << " under " << c.top.width << "x" << c.top.height;
    }
}

// A frame with an image button, three canvases (one double-buffered, one without painter), an image display
// and a scroll panel with a top panel over a larger content panel.
struct OwnerDrawnWindow {
    Log log;
    P<CFrameWindow> frame = create<CFrameWindow>(1, String("owner-drawn"), false, nullptr, nullptr, nullptr);
    P<CTestImageButton> button = create<CTestImageButton>("imagebutton", &log);
    P<CTestCanvas> canvas = create<CTestCanvas>("canvas", &log);
    P<CTestCanvas> buffered = create<CTestCanvas>("buffered", &log);
    P<CTestCanvas> plain = create<CTestCanvas>("plain", &log);
    P<CTestImageDisplay> display = create<CTestImageDisplay>("display", &log);
    P<CTestScrollPanel> scroll = create<CTestScrollPanel>("scroll", &log);
    P<CControlEventLog> listener = create<CControlEventLog>(log, "owner's");
    P<CTestPainterEx> red = create<CTestPainterEx>(log, "red", kRed);
    P<CTestPainter> blue = create<CTestPainter>(log, "blue", kBlue);

    OwnerDrawnWindow() {
        frame->setBackgroundColor(0xFFFFFF);
        button->setText(String("Burn & go"));
        button->image = makeFilledImage(16, 16, kGreen, 255);
        button->listeners.emplace_back(listener.get(), true);
        canvas->painter = PFrail<ICanvasWindowPainter>(red.get(), true);
        buffered->painter = PFrail<ICanvasWindowPainter>(blue.get(), false);
        buffered->doubleBuffered = true;
        plain->setBackgroundColor(0x00FFFF);
        display->image = makeFilledImage(40, 20, kRed, 255);
        display->scaleToFit = true;
        scroll->content = create<CTestScrollContent>("content", &log);
        scroll->top = create<CTestScrollTop>("top", &log);
        scroll->content->setBackgroundColor(kGreen);
        scroll->top->setBackgroundColor(kBlue);
        const std::vector<std::pair<IWindow*, CRect>> places = {
            {button.get(), CRect(10, 10, 140, 34)},   {canvas.get(), CRect(10, 60, 100, 60)},
            {buffered.get(), CRect(120, 60, 100, 60)}, {display.get(), CRect(230, 60, 100, 60)},
            {scroll.get(), CRect(10, 130, 200, 150)}, {plain.get(), CRect(230, 130, 100, 60)}};
        for (const auto& [window, rect] : places) {
            frame->addChild(window, nullptr);
            window->setRect(rect);
        }
        for (const auto& [window, rect] :
             {std::pair<IWindow*, CRect>{scroll->top.get(), CRect(0, 0, 200, 20)},
              {scroll->content.get(), CRect(0, 20, 500, 300)}}) {
            scroll->addChild(window, nullptr);
            window->setRect(rect);
        }
        scroll->core<ICoreScrollPanel>()->updateScrollBars();
        frame->setPosition(CPoint(30, 30));
        frame->setSize(frame->clientToWindowSize(CSize(340, 290)));
        frame->setVisible(true);
        waitForScreen(*frame);
    }
    ~OwnerDrawnWindow() {
        frame->dispose();
        pump();
    }
};

TEST(OwnerDrawnControls, ImageButtonTellsItsListenersAndTracksThePointer) {
    OwnerDrawnWindow w;
    ASSERT_TRUE(w.frame->isShowing());
    auto core = w.button->core<ICoreImageButton>();
    auto* button = dynamic_cast<wx::CCoreImageButton*>(core.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(toUtf8(core->getText()), "Burn & go");
    auto later = create<CControlEventLog>(w.log, "added");
    core->addButtonListener(later);
    w.log.clear();

    wxUIActionSimulator input;
    const wxPoint middle = middleOf(*w.button);
    input.MouseMove(middle);
    pump(80);
    EXPECT_TRUE(button->isHovered());
    input.MouseClick();
    pump(100);
    EXPECT_EQ(w.log, (Log{"added clicked imagebutton", "owner's clicked imagebutton", "image click callback"}));
    input.MouseMove(middle.x, middle.y + 200);
    pump(80);
    EXPECT_FALSE(button->isHovered());

    // Pressed, then released outside: no click.
    w.log.clear();
    input.MouseMove(middle);
    pump(40);
    input.MouseDown();
    pump(40);
    EXPECT_TRUE(button->isPressed());
    input.MouseMove(middle.x, middle.y + 200);
    pump(40);
    input.MouseUp();
    pump(60);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(w.log.empty());

    // The space bar on the focused button clicks it.
    w.button->requestFocus();
    pump(60);
    input.Char(WXK_SPACE);
    pump(100);
    EXPECT_EQ(w.log, (Log{"added clicked imagebutton", "owner's clicked imagebutton", "image click callback"}));
    w.log.clear();

    w.button->setEnabled(false);
    input.MouseMove(middle);
    pump(40);
    input.MouseClick();
    pump(80);
    EXPECT_TRUE(w.log.empty());

    // The natural size leaves two pixels beside the image even without text.
    core->setText(String(""));
    const int32_t line = core->measureText(String(""), P<IFont>()).height;
    EXPECT_EQ(core->computeSize(1), LayoutInfo(18 + 12, std::max(line, 16) + 7, true, true));
    core->setImage(P<IImage>());
    EXPECT_EQ(button->getImage(), P<IImage>());
    EXPECT_EQ(core->computeSize(2), LayoutInfo(-1, -1, true, true));
}

TEST(OwnerDrawnControls, CanvasesCallTheirPainters) {
    OwnerDrawnWindow w;
    ASSERT_TRUE(w.frame->isShowing());
    auto canvas = w.canvas->core<ICoreCanvasWindow>();
    auto buffered = w.buffered->core<ICoreCanvasWindow>();
    const auto paintsOf = [&](ICoreWindow& core) {
        w.log.clear();
        core.repaint(nullptr, true);
        pump(60);
        return w.log;
    };
    // A canvas that is not double-buffered lets its painter erase first; a painter with the second interface
    // is called twice. A double-buffered canvas paints into a back buffer and never erases.
    EXPECT_EQ(paintsOf(*canvas), (Log{"red background", "red paint", "red phase 0"}));
    EXPECT_EQ(paintsOf(*buffered), (Log{"blue paint buffered"}));

    // Owning and frail painters; a painter without the second interface leaves the earlier one in place.
    EXPECT_FALSE(buffered->getPainter().isOwning());
    auto green = create<CTestPainter>(w.log, "green", kGreen);
    canvas->setPainterFrail(green.get());
    EXPECT_EQ(canvas->getPainter().get(), green.get());
    EXPECT_FALSE(canvas->getPainter().isOwning());
    EXPECT_EQ(paintsOf(*canvas), (Log{"green background", "green paint", "red phase 0"}));
    canvas->setPainter(P<ICanvasWindowPainter>(green.get()));
    EXPECT_TRUE(canvas->getPainter().isOwning());
    buffered->setDoubleBuffered(false);
    EXPECT_EQ(paintsOf(*buffered), (Log{"blue background", "blue paint"}));
}

TEST(OwnerDrawnControls, ImageDisplayTakesPartInTheLayout) {
    OwnerDrawnWindow w;
    auto core = w.display->core<ICoreImageDisplay>();
    EXPECT_EQ(core->getImage().get(), w.display->image.get());
    EXPECT_EQ(core->computeSize(0), LayoutInfo(0, 0, true, true));
    core->setScaleToFit(false);
    EXPECT_EQ(core->computeSize(1), LayoutInfo(40, 20, true, true));
    EXPECT_EQ(core->computeSize(2), LayoutInfo(-1, -1, true, true));
    EXPECT_FALSE(core->constrainsSize());
    core->setFreeSize(false);
    EXPECT_TRUE(core->constrainsSize());
    CSize size(300, 300);
    core->constrainSize(size);
    EXPECT_EQ(size, CSize(40, 20));
    core->setScaleToFit(true);
    size = CSize(300, 0);
    core->constrainSize(size);
    EXPECT_EQ(size, CSize(0, 0));
    core->setImage(P<IImage>());
    EXPECT_EQ(core->computeSize(1), LayoutInfo(0, 0, true, true));
}

TEST(OwnerDrawnControls, ScrollPanelTurnsRequestsIntoPositions) {
    OwnerDrawnWindow w;
    ASSERT_TRUE(w.frame->isShowing());
    auto core = w.scroll->core<ICoreScrollPanel>();
    auto* panel = dynamic_cast<wx::CCoreScrollPanel*>(core.get());
    wxWindow* native = drawnNativeOf(*w.scroll);
    // 500 x 300 under a 20 high top panel in 200 x 150: both bars, ranges of the content, pages of the viewport.
    const CSize viewport = core->getViewportSize();
    EXPECT_LT(viewport.width, 200);
    EXPECT_LT(viewport.height, 130);
    EXPECT_TRUE(panel->isHorizontalBarShown());
    EXPECT_TRUE(panel->isVerticalBarShown());
    EXPECT_EQ(native->GetScrollRange(wxVERTICAL), 300);
    EXPECT_EQ(native->GetScrollThumb(wxVERTICAL), viewport.height);
    EXPECT_EQ(native->GetScrollRange(wxHORIZONTAL), 500);
    EXPECT_EQ(panel->getMaxScroll(), CPoint(500 - viewport.width, 300 - viewport.height));
    const int32_t line = viewport.height / 10;
    const int32_t page = 8 * viewport.height / 10;
    EXPECT_EQ(panel->getLineStep().y, line);
    EXPECT_EQ(panel->getPageStep().y, page);

    // A real click low on the vertical bar: GTK moves the thumb there (in a few animated steps), each step
    // reaches the owner as a position in range, and the content follows.
    w.log.clear();
    wxUIActionSimulator input;
    const wxRect bars = native->GetScreenRect();
    input.MouseMove(bars.x + bars.width - 4, bars.y + bars.height - 40);
    pump(300);
    input.MouseClick();
    pump(400);
    ASSERT_FALSE(w.log.empty());
    EXPECT_GT(w.scroll->position.y, 0);
    EXPECT_LE(w.scroll->position.y, 300 - viewport.height);
    EXPECT_EQ(w.scroll->position.x, 0);
    EXPECT_EQ(drawnNativeOf(*w.scroll->content)->GetPosition(), wxPoint(0, 20 - w.scroll->position.y));
    w.scroll->setScrollPosition(CPoint(0, 0));

    // Each kind of request is also sent as the bars' own wx event, to check its arithmetic.
    const auto request = [&](wxEventType type, int orientation, int position = 0) {
        w.log.clear();
        wxScrollWinEvent event(type, position, orientation);
        event.SetEventObject(native);
        native->ProcessWindowEvent(event);
        return w.log;
    };
    const std::string maxY = std::to_string(300 - viewport.height);
    EXPECT_EQ(request(wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL), Log{"scrolled to 0," + std::to_string(line)});
    EXPECT_EQ(request(wxEVT_SCROLLWIN_PAGEDOWN, wxVERTICAL), Log{"scrolled to 0," + std::to_string(line + page)});
    EXPECT_EQ(request(wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, 300 - viewport.height + 1), Log{"scrolled to 0," + maxY});
    EXPECT_EQ(native->GetScrollPos(wxVERTICAL), 300 - viewport.height);
    EXPECT_EQ(drawnNativeOf(*w.scroll->content)->GetPosition(), wxPoint(0, 20 - (300 - viewport.height)));
    EXPECT_EQ(request(wxEVT_SCROLLWIN_BOTTOM, wxVERTICAL), Log{"scrolled to 0," + maxY});
    EXPECT_EQ(request(wxEVT_SCROLLWIN_PAGEUP, wxHORIZONTAL), Log{"scrolled to 0," + maxY});
    EXPECT_EQ(request(wxEVT_SCROLLWIN_THUMBRELEASE, wxHORIZONTAL, 40), Log{"scrolled to 40," + maxY});

    // The wheel: a notch away from the user scrolls up a line, half a notch half a line; never above 0.
    // A bar of a child control is not the panel's own: its requests pass the panel by.
    auto* childBar = new wxScrollBar(drawnNativeOf(*w.scroll->content), wxID_ANY);
    childBar->SetScrollbar(0, 10, 100, 10);
    w.log.clear();
    wxScrollEvent childRequest(wxEVT_SCROLL_LINEDOWN, childBar->GetId(), 1, wxVERTICAL);
    childRequest.SetEventObject(childBar);
    childBar->ProcessWindowEvent(childRequest);
    EXPECT_TRUE(w.log.empty());
    childBar->Destroy();

    // The wheel event is sent as wx delivers it; the simulator has no wheel.
    const auto turn = [&](int rotation) {
        w.log.clear();
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = rotation;
        wheel.m_wheelDelta = 120;
        wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        wheel.SetEventObject(native);
        native->ProcessWindowEvent(wheel);
        return w.log;
    };
    for (const auto& [rotation, expected] : {std::pair{120, 50 - line}, {60, 50 - line / 2}, {-120, 50 + line}}) {
        w.scroll->position = CPoint(0, 50);
        EXPECT_EQ(turn(rotation), Log{"scrolled to 0," + std::to_string(expected)}) << rotation;
    }
    // The window's own wheel handlers hear the turn first.
    const int32_t heard = w.scroll->getMouseWheelHandlers().add([&](IMouseWheelEvent*) { w.log.push_back("heard"); });
    w.scroll->position = CPoint(0, 50);
    EXPECT_EQ(turn(120), (Log{"heard", "scrolled to 0," + std::to_string(50 - line)}));
    w.scroll->getMouseWheelHandlers().remove(heard);
    w.scroll->position = CPoint(0, 3);
    EXPECT_EQ(turn(1200), Log{"scrolled to 0,0"});
    core->setWheelScrolling(false);
    EXPECT_TRUE(turn(-120).empty());

    // A tiny line fraction still steps a pixel.
    w.scroll->lineFraction = 0.0001;
    core->updateVerticalLineStep();
    EXPECT_EQ(panel->getLineStep().y, 1);

    // Content that fits: both bars go, and a position beyond the new end is pulled back.
    w.scroll->position = CPoint(40, 60);
    w.log.clear();
    w.scroll->content->setSize(CSize(100, 100));
    core->updateScrollBars();
    EXPECT_FALSE(panel->isHorizontalBarShown());
    EXPECT_FALSE(panel->isVerticalBarShown());
    EXPECT_EQ(w.log, Log{"scrolled to 0,0"});
    EXPECT_EQ(panel->getMaxScroll(), CPoint(0, 0));
}

// The window as the user sees it, probed by ImageMagick: the painters' colours on two canvases, the background
// colour alone on the one without painter, the fitted image between grey margins, the top panel and the content
// in the scroll panel.
TEST(OwnerDrawnControls, PaintOnTheScreen) {
    KILN_REQUIRE_TOOL("import");
    KILN_REQUIRE_TOOL("convert");
    OwnerDrawnWindow w;
    ASSERT_TRUE(w.frame->isShowing());
    pump(200);
    const std::filesystem::path artefacts = std::filesystem::path(KILN_BINARY_DIR) / "test-artefacts";
    std::filesystem::create_directories(artefacts);
    const std::filesystem::path shot = artefacts / "owner-drawn-window.png";
    wxWindow* frame = drawnNativeOf(*w.frame);
    const wxPoint origin = frame->GetScreenRect().GetTopLeft() + frame->GetClientAreaOrigin();
    const std::string crop = "340x290+" + std::to_string(origin.x) + "+" + std::to_string(origin.y);
    const auto grabbed = kiln::test::runTool({"import", "-window", "root", "-crop", crop, "+repage", shot.string()});
    ASSERT_TRUE(grabbed.ok()) << grabbed.err;
    const auto hexAt = [&](int x, int y) {
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        return kiln::test::runTool({"convert", shot.string(), "-format", "%[hex:p{" + at + "}]", "info:"}).out;
    };
    struct Probe {
        int x, y;
        const char* color;
    };
    for (const Probe& p : {Probe{60, 90, "FF0000"}, Probe{170, 90, "0000FF"}, Probe{280, 62, "C0C0C0"},
                           Probe{280, 90, "FF0000"}, Probe{280, 117, "C0C0C0"}, Probe{100, 140, "0000FF"},
                           Probe{60, 200, "00FF00"}, Probe{20, 27, "00FF00"}, Probe{280, 160, "FFFF00"}}) {
        EXPECT_EQ(hexAt(p.x, p.y), p.color) << "at " << p.x << "," << p.y << " (see " << shot << ")";
    }
}

}  // namespace
}  // namespace zimra::gui::test
