// Frames and modal frames on wx, wrapped wx windows, the window hider, the window system, and a screenshot of
// a frame with laid-out children checked by ImageMagick.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <filesystem>

#include "WindowTestSupport.h"
#include "testsupport/RunTool.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CValueList.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/CModalFrameWindow.h"
#include "zimra/gui/wx/CDCDraw.h"
#include "zimra/gui/wx/CDIBDraw.h"
#include "zimra/gui/wx/CWindowHider.h"
#include "zimra/gui/wx/CWindowSystem.h"
#include "zimra/gui/wx/SystemBitmaps.h"
#include "zimra/CCastError.h"
#include "../DrawTestSupport.h"
#include "zimra/gui/wx/CWrappedWindow.h"

namespace zimra::gui::test {
namespace {

using Log = std::vector<std::string>;

P<CFrameWindow> makeFrame(int32_t popup = 1) {
    return create<CFrameWindow>(popup, String("frame"), false, nullptr, nullptr, nullptr);
}

P<CModalFrameWindow> makeModal(const P<IWindow>& owner = nullptr) {
    auto modal = create<CModalFrameWindow>(1, String("modal"), false, nullptr, nullptr, nullptr);
    if (owner)
        modal->setOwner(owner);
    modal->setRect(CRect(20, 20, 80, 60));
    return modal;
}

// Answers close requests as told and counts the closes.
class CCloseGate : public CObject, public virtual IFrameWindowListener {
public:
    bool onCloseRequest(IFrameWindow*) override {
        ++requests;
        return allow;
    }
    void onClose(IFrameWindow*) override { ++closes; }
    bool allow = true;
    int requests = 0;
    int closes = 0;
};

TEST(CFrameWindow, StartsHiddenRealizedAndWithDefaults) {
    auto frame = makeFrame(0);
    EXPECT_TRUE(frame->isRealized());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->getCoreWindow()->isVisible());
    EXPECT_TRUE(frame->isResizable());
    EXPECT_FALSE(frame->isAlwaysOnTop());
    EXPECT_EQ(frame->getOpacity(), 1.0);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_FALSE(frame->getOwner());
    EXPECT_FALSE(frame->getDestroyAction());
    EXPECT_EQ(frame->getText()->getLength(), 5);
}

TEST(CFrameWindow, MaximizingWithoutACoreWindowKeepsAndRestoresTheRectangle) {
    Log log;
    auto frame = makeFrame();
    frame->unrealize();
    frame->setRect(CRect(10, 10, 50, 40));
    frame->addWindowRectListener(create<CEventLog>(log, "f"));
    frame->setMaximized(true);
    frame->setMaximized(true);
    EXPECT_EQ(log, Log{"f rect"});
    EXPECT_EQ(frame->getRestoredRect(), CRect(10, 10, 50, 40));
    log.clear();
    frame->setSize(CSize(70, 30));
    EXPECT_EQ(log, (Log{"f rect", "f rect"}));
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->getRect(), CRect(10, 10, 70, 30));
}

TEST(CFrameWindow, CentresOnAReferenceInScreenCoordinates) {
    auto frame = makeFrame();
    frame->setSize(CSize(300, 200));
    auto other = makeFrame();
    other->setRect(CRect(0, 0, 301, 200));
    frame->centerOn(other.get());
    EXPECT_EQ(frame->getPosition(), CPoint(0, 0));
    other->setRect(CRect(100, 50, 400, 300));
    auto child = create<CPanelWindow>("child");
    child->setRect(CRect(10, 20, 40, 30));
    other->addChild(child.get(), nullptr);
    frame->setSize(CSize(20, 10));
    frame->centerOn(child.get());
    EXPECT_EQ(frame->getPosition(), CPoint(110 + 10, 70 + 10));
    frame->centerOn(nullptr);
    other->dispose();
    pump();
}

TEST(CFrameWindow, FitsItsContentAndAnAspectRatio) {
    auto frame = makeFrame();
    frame->setLayout(create<CRowLayout>(0, CSize(200, 200)));
    frame->insertItem(create<CLayoutGroup>(nullptr, nullptr, nullptr), nullptr);
    frame->insertItem(create<CLayoutGroup>(nullptr, nullptr, nullptr), nullptr);
    frame->fitToAspectRatio(1, 2.0);
    EXPECT_EQ(frame->getLayoutInfo(), LayoutInfo(400, 200, true, true));
    frame->fitToAspectRatio(1, 1.0);
    const LayoutInfo square = frame->getLayoutInfo();
    EXPECT_NEAR(static_cast<double>(square.width) / square.height, 1.0, 0.05);
    frame->fitToContent(1, nullptr);
    EXPECT_EQ(frame->getLayoutInfo(), LayoutInfo(400, 200, true, true));
    const LayoutInfo hint(0, 50, true, true);
    frame->fitToContent(1, &hint);
    EXPECT_EQ(frame->getLayoutInfo(), LayoutInfo(400, 50, true, true));
}

TEST(CFrameWindow, CloseRequestsGoToTheListenersWhoMayRefuse) {
    auto frame = makeFrame();
    auto gate = create<CCloseGate>();
    frame->addFrameWindowListener(gate);
    frame->setVisible(true);
    pump();
    wxWeakRef<wxWindow> native(frame->getCoreWindow()->getNativeWindow());
    gate->allow = false;
    native->Close();
    pump();
    EXPECT_EQ(gate->requests, 1);
    EXPECT_EQ(gate->closes, 0);
    ASSERT_TRUE(native);
    EXPECT_TRUE(native->IsShown());
    gate->allow = true;
    native->Close();
    pump(60);
    EXPECT_EQ(gate->closes, 1);
    EXPECT_FALSE(native);
    // The frame outlives its system window with the text it had.
    EXPECT_EQ(frame->getText()->getLength(), 5);
    frame->unrealize();
    EXPECT_EQ(frame->getText()->getLength(), 5);
}

TEST(CFrameWindow, ANewOwnerRemakesTheCoreWindowWithTheListeners) {
    auto owner = makeFrame();
    auto frame = makeFrame();
    auto gate = create<CCloseGate>();
    frame->addFrameWindowListener(gate);
    const P<ICoreWindow> before = frame->getCoreWindow();
    frame->setOwner(P<IWindow>(owner.get()));
    ASSERT_TRUE(frame->isRealized());
    EXPECT_NE(frame->getCoreWindow(), before);
    EXPECT_EQ(frame->getCoreWindow()->getNativeWindow()->GetParent(), owner->getCoreWindow()->getNativeWindow());
    ASSERT_EQ(frame->getFrameWindowListeners().size(), 1u);
    EXPECT_TRUE(frame->getFrameWindowListeners()[0].isOwning());
    gate->allow = false;
    frame->getCoreWindow()->getNativeWindow()->Close();
    EXPECT_EQ(gate->requests, 1);
    frame->dispose();
    pump();
}

TEST(CFrameWindow, ATakenOverWindowOutlivesItsCoreWindowUnhooked) {
    auto* existing = new wxFrame(nullptr, wxID_ANY, "existing", wxPoint(5, 5), wxSize(60, 40));
    wxWeakRef<wxWindow> alive(existing);
    auto frame = makeFrame();
    frame->setNativeWindow(existing);
    ASSERT_TRUE(frame->isRealized());
    EXPECT_EQ(frame->getCoreWindow()->getNativeWindow(), existing);
    EXPECT_NE(wx::CCoreWindow::fromHandle(existing), nullptr);
    Log log;
    frame->addWindowRectListener(create<CEventLog>(log, "f"));
    existing->SetSize(70, 50);
    EXPECT_FALSE(log.empty());
    frame->unrealize();
    frame = nullptr;
    // No handler and no mark of the freed core window are left on the wx window.
    EXPECT_EQ(wx::CCoreWindow::fromHandle(existing), nullptr);
    log.clear();
    existing->SetSize(80, 60);
    wxCloseEvent close(wxEVT_CLOSE_WINDOW);
    close.SetCanVeto(true);
    existing->GetEventHandler()->ProcessEvent(close);
    pump();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(alive);
}

TEST(CModalFrameWindow, RunsUntilEndedWithTheOwnerDisabled) {
    auto owner = makeFrame();
    owner->setVisible(true);
    auto modal = makeModal(P<IWindow>(owner.get()));
    bool ownerEnabledDuringRun = true;
    bool modalShownDuringRun = false;
    wxTheApp->CallAfter([&] {
        ownerEnabledDuringRun = owner->isEnabled();
        modalShownDuringRun = modal->isVisible();
        modal->endModal(7);
    });
    EXPECT_EQ(modal->showModal(), 7);
    EXPECT_FALSE(ownerEnabledDuringRun);
    EXPECT_TRUE(modalShownDuringRun);
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_EQ(modal->getModalResult(), 0);
    EXPECT_FALSE(modal->isVisible());
    modal->setVisible(true);
    wxTheApp->CallAfter([&] { modal->endModal(1); });
    modal->showModal();
    EXPECT_TRUE(modal->isVisible());
    modal->dispose();
    owner->dispose();
    pump();
}

TEST(CModalFrameWindow, AUserCloseEndsTheRunWithTheModalResult) {
    for (const int32_t preset : {5, 0}) {
        auto modal = makeModal();
        if (preset)
            modal->setModalResult(preset);
        wxTheApp->CallAfter([&] { modal->getCoreWindow()->getNativeWindow()->Close(); });
        EXPECT_EQ(modal->showModal(), preset);
        modal->dispose();
        pump();
    }
}

TEST(CWrappedWindow, TakesOverAWxWindowWithoutOwningOrHookingIt) {
    auto* host = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(30, 40), wxSize(120, 90));
    host->Enable(false);
    wxWeakRef<wxWindow> alive(host);
    Log log;
    {
        auto wrapped = create<wx::CWrappedWindow>(host, nullptr, nullptr);
        EXPECT_TRUE(wrapped->isRealized());
        EXPECT_FALSE(wrapped->getParent());
        EXPECT_FALSE(wrapped->isVisible());
        EXPECT_FALSE(wrapped->isEnabled());
        EXPECT_EQ(wrapped->getSize(), CSize(120, 90));
        wrapped->addMouseButtonListener(create<CEventLog>(log, "w"));
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetEventObject(host);
        host->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(wx::CCoreWindow::fromHandle(host), nullptr);
        // A wrapped window can own frames.
        auto frame = makeFrame();
        frame->setOwner(P<IWindow>(wrapped.get()));
        EXPECT_EQ(frame->getCoreWindow()->getNativeWindow()->GetParent(), host);
        frame->dispose();
        wrapped->unrealize();
        wrapped->realize();
        EXPECT_FALSE(wrapped->isRealized());
    }
    pump();
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(alive);
    host->Destroy();
    pump();
}

TEST(CWindowHider, HidesOnceAndRestoresTheStyleAndState) {
    for (const long style : {long(wxDEFAULT_FRAME_STYLE), 0L}) {
        auto* window = new wxFrame(nullptr, wxID_ANY, "hidden", wxDefaultPosition, wxSize(50, 50), style);
        window->Show();
        auto hider = create<wx::CWindowHider>(window);
        hider->restore();
        EXPECT_FALSE(hider->isHidden());
        hider->hide();
        hider->hide();
        EXPECT_TRUE(hider->isHidden());
        EXPECT_FALSE(window->IsShown());
        EXPECT_TRUE(window->GetWindowStyleFlag() & wxFRAME_NO_TASKBAR);
        hider->restore();
        EXPECT_FALSE(hider->isHidden());
        EXPECT_TRUE(window->IsShown());
        EXPECT_EQ(window->GetWindowStyleFlag(), style);
        window->Destroy();
        pump();
    }
}

TEST(CWindowHider, AWindowThatIsGoneIsNotMarkedHidden) {
    auto* window = new wxFrame(nullptr, wxID_ANY, "gone");
    auto hider = create<wx::CWindowHider>(window);
    window->Destroy();
    pump();
    EXPECT_THROW(hider->hide(), CError);
    EXPECT_FALSE(hider->isHidden());
}

TEST(CWindowSystem, PoolsAtMostThreeIdleBackBuffers) {
    auto system = create<wx::CWindowSystem>();
    auto target = create<wx::CDIBDraw>(64, 64);
    target->pushClip(CRect(0, 0, 0, 0));
    const P<wx::CDoubleBuffer> tiny = system->getDoubleBuffer(*target);
    EXPECT_EQ(tiny->getCapacity(), CSize(1, 1));
    target->popClip();
    std::vector<P<wx::CDoubleBuffer>> buffers;
    for (int i = 0; i < 4; ++i)
        buffers.push_back(system->getDoubleBuffer(*target));
    for (const auto& buffer : buffers)
        system->releaseDoubleBuffer(buffer);
    EXPECT_EQ(system->getIdleBufferCount(), 3u);
    const P<wx::CDoubleBuffer> again = system->getDoubleBuffer(*target);
    EXPECT_EQ(again, buffers[1]);
    target->pushClip(CRect(0, 0, 32, 32));
    const P<wx::CDoubleBuffer> smaller = system->getDoubleBuffer(*target);
    EXPECT_EQ(smaller, buffers[2]);
    auto large = create<wx::CDIBDraw>(100, 100);
    EXPECT_EQ(system->getDoubleBuffer(*large)->getCapacity(), CSize(100, 100));
    EXPECT_EQ(system->getIdleBufferCount(), 1u);
}

TEST(CWindowSystem, FindsFactoriesByTypeName) {
    P<IWindowSystem> system = CGlobalObjFactory::get<IWindowSystem>();
    EXPECT_TRUE(system->findCoreWindowFactory(String(IWindowSystem::kCoreFrameWindowFactory)));
    EXPECT_FALSE(system->findCoreWindowFactory(String("zimra.gui.NoSuchFactory")));
    EXPECT_THROW(system->getCoreWindowFactory(String("zimra.gui.NoSuchFactory")), CError);
    auto extra = create<CValueList>(false);
    system->registerCoreWindowFactory(String("zimra.gui.Extra"), extra);
    EXPECT_EQ(system->getCoreWindowFactories(String("zimra.gui.Extra")).size(), 1u);
    EXPECT_TRUE(system->unregisterCoreWindowFactory(String("zimra.gui.Extra"), extra.get()));
    EXPECT_FALSE(system->unregisterCoreWindowFactory(String("zimra.gui.Extra"), extra.get()));
    const P<IImageDraw> draw = system->createImageDraw(CSize(2, 2));
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(draw->getImage()->getPixels()), 0u);
}

// Paints itself through a back buffer of the window system onto a draw context over its wx paint context:
// green, with its left half covered by red at half opacity.
class CPaintedWindow : public CPanelWindow {
public:
    CPaintedWindow() : CPanelWindow("painted") {}

protected:
    void createCoreWindow() override {
        CPanelWindow::createCoreWindow();
        wxWindow* panel = getCoreWindow()->getNativeWindow();
        panel->Bind(wxEVT_PAINT, [panel](wxPaintEvent&) {
            wxPaintDC dc(panel);
            auto target = create<wx::CDCDraw>(dc);
            auto* system = dynamic_cast<wx::CWindowSystem*>(CGlobalObjFactory::get<IWindowSystem>().get());
            const P<wx::CDoubleBuffer> buffer = system->getDoubleBuffer(*target);
            buffer->setColor(0x00FF00);
            buffer->fillRect(CRect(0, 0, 100, 80));
            buffer->setOpacity(0.5);
            buffer->setColor(0x0000FF);
            buffer->fillRect(CRect(0, 0, 50, 80));
            buffer->paintTo(*target);
            system->releaseDoubleBuffer(buffer);
        });
    }
};

std::string hexAt(const std::filesystem::path& shot, int x, int y) {
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    return kiln::test::runTool({"convert", shot.string(), "-format", "%[hex:p{" + at + "}]", "info:"}).out;
}

TEST(CFrameWindow, ShowsItsLaidOutChildrenOnTheScreen) {
    KILN_REQUIRE_TOOL("import");
    KILN_REQUIRE_TOOL("convert");
    auto frame = makeFrame();
    frame->setBackgroundColor(0xFFFFFF);
    frame->setLayout(create<CRowLayout>(10, CSize(100, 80)));
    const uint32_t colors[] = {0x0000FF, 0xFF0000};  // COLORREF: red, then blue
    std::vector<P<CPanelWindow>> children;
    for (const uint32_t color : colors) {
        auto child = create<CPanelWindow>("child");
        child->setBackgroundColor(color);
        frame->addChild(child.get(), nullptr);
        children.push_back(child);
    }
    auto painted = create<CPaintedWindow>();
    frame->addChild(painted.get(), nullptr);
    frame->fitToContent(1, nullptr);
    frame->setPosition(CPoint(40, 30));
    frame->relayout();
    EXPECT_EQ(frame->getSize(), CSize(340, 100));
    EXPECT_EQ(painted->getRect(), CRect(230, 10, 100, 80));
    EXPECT_EQ(children[1]->getRect(), CRect(120, 10, 100, 80));
    frame->setVisible(true);
    for (int i = 0; i < 40 && !frame->isShowing(); ++i)
        pump(25);
    pump(200);
    ASSERT_TRUE(frame->isShowing());
    const std::filesystem::path shot = std::filesystem::path(::testing::TempDir()) / "frame-shot.png";
    const auto grabbed = kiln::test::runTool({"import", "-window", "root", shot.string()});
    ASSERT_TRUE(grabbed.ok()) << grabbed.err;
    struct Probe {
        int x;
        int y;
        const char* color;
    };
    const CRect screen = frame->getRect();
    for (const Probe& p : {Probe{60, 50, "#FF0000"}, Probe{170, 50, "#0000FF"}, Probe{115, 50, "#FFFFFF"},
                           Probe{60, 95, "#FFFFFF"}}) {
        const std::string at = std::to_string(screen.x + p.x) + "," + std::to_string(screen.y + p.y);
        const auto pixel = kiln::test::runTool({"convert", shot.string(), "-format",
                                                "%[hex:p{" + at + "}]", "info:"});
        EXPECT_NE(pixel.out.find(p.color + 1), std::string::npos) << "at " << at << ": " << pixel.out << pixel.err;
    }
    // The back buffer reached the screen through the wx paint context: opaque green, and half red over it.
    const std::string green = hexAt(shot, screen.x + 305, screen.y + 50);
    EXPECT_NE(green.find("00FF00"), std::string::npos) << green;
    const std::string blended = hexAt(shot, screen.x + 255, screen.y + 50);
    ASSERT_GE(blended.size(), 6u) << blended;
    const int red = std::stoi(blended.substr(0, 2), nullptr, 16);
    const int greenPart = std::stoi(blended.substr(2, 2), nullptr, 16);
    EXPECT_NEAR(red, 128, 2) << blended;
    EXPECT_NEAR(greenPart, 128, 2) << blended;
    frame->dispose();
    pump();
}

}  // namespace
}  // namespace zimra::gui::test

namespace zimra::gui::test {
namespace {

// An icon made of pixels, as the icon factory hands them out.
class CPixelIcon : public CObject, public virtual IIcon {
public:
    CPixelIcon(int32_t width, int32_t height, std::vector<uint8_t> pixels)
        : width(width), height(height), pixels(std::move(pixels)) {}
    int32_t getWidth() override { return width; }
    int32_t getHeight() override { return height; }
    P<IURI> getFileURI() override { return nullptr; }
    const std::vector<uint8_t>& getPixels() override { return pixels; }

private:
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

TEST(SystemBitmaps, KeepTransparentCornersAndPartialAlpha) {
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) {
            uint8_t* p = &pixels[(y * 16 + x) * 4];
            p[0] = 200;  // blue
            p[2] = 10;   // red
            p[3] = 128;
        }
    auto icon = create<CPixelIcon>(16, 16, pixels);
    const wxImage fromIcon = wx::createSystemBitmap(*icon).ConvertToImage();
    ASSERT_TRUE(fromIcon.IsOk());
    ASSERT_TRUE(fromIcon.HasAlpha());
    EXPECT_EQ(fromIcon.GetAlpha(0, 0), 0);
    EXPECT_EQ(fromIcon.GetAlpha(15, 15), 0);
    EXPECT_EQ(fromIcon.GetAlpha(8, 8), 128);
    EXPECT_EQ(fromIcon.GetRed(8, 8), 10);
    EXPECT_EQ(fromIcon.GetBlue(8, 8), 200);
    const auto solid = makeSolid(3, 2, 0x0000FF, 77);
    const wxImage fromImage = wx::createSystemBitmap(*solid).ConvertToImage();
    EXPECT_EQ(fromImage.GetSize(), wxSize(3, 2));
    EXPECT_EQ(fromImage.GetAlpha(2, 1), 77);
    EXPECT_EQ(fromImage.GetRed(2, 1), 255);
    auto empty = create<CPixelIcon>(0, 16, std::vector<uint8_t>());
    EXPECT_FALSE(wx::createSystemBitmap(*empty).IsOk());
}

TEST(CWindowSystem, SharesBrushesByColourAndHandsOutTheSystemCursors) {
    auto system = create<wx::CWindowSystem>();
    P<wx::CBrush> red = system->getBrush(0x0000FF);
    EXPECT_EQ(system->getBrush(0x0000FF), red);
    EXPECT_NE(system->getBrush(0x00FF00), red);
    EXPECT_EQ(red->getBrush().GetColour(), wxColour(255, 0, 0));
    wx::CBrush* old = red.get();
    red = nullptr;
    const P<wx::CBrush> again = system->getBrush(0x0000FF);
    EXPECT_EQ(again->getColor(), 0x0000FFu);
    (void)old;
    EXPECT_EQ(system->getMouseCursor(8), system->getMouseCursor(3));
    EXPECT_EQ(system->getMouseCursor(99), system->getMouseCursor(IMouseCursor::kArrow));
    EXPECT_NE(system->getMouseCursor(IMouseCursor::kHand), system->getMouseCursor(IMouseCursor::kArrow));
    auto frame = makeFrame();
    frame->setMouseCursor(system->getMouseCursor(IMouseCursor::kHand));
    EXPECT_TRUE(frame->getCoreWindow()->getNativeWindow()->GetCursor().IsOk());
    class CForeignCursor : public CObject, public virtual IMouseCursor {};
    EXPECT_THROW(frame->setMouseCursor(create<CForeignCursor>()), CCastError);
    frame->dispose();
    pump();
}

}  // namespace
}  // namespace zimra::gui::test
