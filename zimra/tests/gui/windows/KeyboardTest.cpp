// Keys and the mouse wheel in framework windows: key triggers of the window and its parents, the focus
// order of the Tab key, the key and wheel handler lists, and the work timer that lets key sequences expire.
// The events are handed to the wx windows as wx would hand them on; Xvfb has no keyboard focus to type into.
#include <gtest/gtest.h>

#include <wx/event.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CKeyTrigger.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/wx/CWindowSystem.h"

namespace zimra::gui::test {
namespace {

using Log = std::vector<std::string>;

// A panel that logs the focus it is asked to take.
class CFocusPanel : public CPanelWindow {
public:
    CFocusPanel(const char* name, Log& log) : CPanelWindow(name), log(log), tag(name) {}
    void requestFocus() override { log.push_back("focus " + tag); }

private:
    Log& log;
    std::string tag;
};

// The focus order of a row of windows, round again at the end.
class CRowOrder : public CObject, public virtual IWindowDelegate {
public:
    explicit CRowOrder(std::vector<IWindow*> row) : row(std::move(row)) {}
    P<IWindow> getNextInFocusOrder(IWindow* window) override { return step(window, 1); }
    P<IWindow> getPreviousInFocusOrder(IWindow* window) override { return step(window, -1); }

private:
    P<IWindow> step(IWindow* window, int by) {
        const int n = static_cast<int>(row.size());
        for (int i = 0; i < n; ++i) {
            if (row[static_cast<size_t>(i)] == window)
                return P<IWindow>(row[static_cast<size_t>((i + by + n) % n)]);
        }
        return nullptr;
    }
    std::vector<IWindow*> row;
};

// Hands a key to the wx window as wxGTK does (a held key repeats its press with no repeat flag set);
// true when wx may go on with it (skipped).
bool sendKey(wxWindow* window, wxEventType type, long key, bool control = false, bool shift = false) {
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.m_rawCode = static_cast<wxUint32>(key);
    event.SetControlDown(control);
    event.SetShiftDown(shift);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
}

// A key pressed and let go; true when wx may go on with the press.
bool tapKey(wxWindow* window, long key, bool shift = false) {
    const bool skipped = sendKey(window, wxEVT_KEY_DOWN, key, false, shift);
    sendKey(window, wxEVT_KEY_UP, key, false, shift);
    return skipped;
}

struct KeyboardScene {
    explicit KeyboardScene(Log& log) {
        frame = create<CFrameWindow>(0, String("keys"), false, nullptr, nullptr, nullptr);
        frame->setLayout(create<CRowLayout>(5, CSize(30, 30)));
        for (const char* name : {"a", "b", "c"}) {
            auto panel = create<CFocusPanel>(name, log);
            frame->addChild(panel.get(), nullptr);
            panels.push_back(panel);
        }
        frame->fitToContent(1, nullptr);
        frame->relayout();
    }
    ~KeyboardScene() {
        frame->dispose();
        pump();
    }
    wxWindow* wxOf(size_t i) { return panels[i]->getCoreWindow()->getNativeWindow(); }

    P<CFrameWindow> frame;
    std::vector<P<CFocusPanel>> panels;
};

TEST(WindowKeys, TriggersOfTheParentsFireForKeysOfAChild) {
    Log log;
    KeyboardScene scene(log);
    int fired = 0;
    // Letters are lower-case key codes.
    scene.frame->addKeyTrigger(create<CKeyTrigger>(String("find"), String("Control+k"), nullptr, false,
                                                   [&](IKeyTrigger&) { ++fired; }));
    std::vector<std::string> keys;
    scene.panels[0]->getKeyHandlers().add([&](IKeyEvent* e) {
        keys.push_back(std::to_string(e->getKey()) + (e->isReleased() ? " up" : " down"));
    });
    wxWindow* a = scene.wxOf(0);
    EXPECT_TRUE(sendKey(a, wxEVT_KEY_DOWN, WXK_CONTROL, true));
    sendKey(a, wxEVT_KEY_DOWN, 'K', true);
    // Held down: the repeats are not keys of their own.
    sendKey(a, wxEVT_KEY_DOWN, 'K', true);
    sendKey(a, wxEVT_KEY_DOWN, 'K', true);
    sendKey(a, wxEVT_KEY_UP, 'K', true);
    sendKey(a, wxEVT_KEY_UP, WXK_CONTROL);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"-2 down", "107 down", "107 up", "-2 up"}));
    // Keys without a framework code reach nobody.
    sendKey(a, wxEVT_KEY_DOWN, WXK_WINDOWS_MENU);
    EXPECT_EQ(keys.size(), 4u);

    // A removed trigger no longer fires.
    const std::vector<P<IKeyTrigger>> triggers = scene.frame->getKeyTriggers();
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_TRUE(scene.frame->removeKeyTrigger(triggers[0].get()));
    sendKey(a, wxEVT_KEY_DOWN, WXK_CONTROL, true);
    sendKey(a, wxEVT_KEY_DOWN, 'K', true);
    sendKey(a, wxEVT_KEY_UP, 'K', true);
    sendKey(a, wxEVT_KEY_UP, WXK_CONTROL);
    EXPECT_EQ(fired, 1);
}

TEST(WindowKeys, TabFollowsTheFocusOrderPastWindowsThatCannotTakeTheFocus) {
    Log log;
    KeyboardScene scene(log);
    scene.frame->setVisible(true);
    for (int i = 0; i < 40 && !scene.frame->isShowing(); ++i)
        pump(25);
    auto order = create<CRowOrder>(std::vector<IWindow*>{scene.panels[0].get(), scene.panels[1].get(),
                                                         scene.panels[2].get()});
    for (const auto& panel : scene.panels)
        panel->setDelegate(order);
    scene.panels[1]->setEnabled(false);
    EXPECT_FALSE(tapKey(scene.wxOf(0), WXK_TAB));
    EXPECT_FALSE(tapKey(scene.wxOf(0), WXK_TAB, true));
    EXPECT_EQ(log, (Log{"focus c", "focus c"}));
    // No window of the order can take it: the focus stays, and wx may navigate.
    scene.panels[2]->setVisible(false);
    log.clear();
    EXPECT_TRUE(tapKey(scene.wxOf(0), WXK_TAB));
    EXPECT_TRUE(log.empty());
    // Without a delegate Tab is wx's.
    scene.panels[0]->setDelegate(nullptr);
    EXPECT_TRUE(tapKey(scene.wxOf(0), WXK_TAB));
}

TEST(WindowKeys, WheelHandlersHearTheNotchesNewestFirst) {
    Log log;
    KeyboardScene scene(log);
    Log heard;
    CEventHandlerList<IMouseWheelEvent>& handlers = scene.panels[1]->getMouseWheelHandlers();
    int32_t second = 0;
    handlers.add([&](IMouseWheelEvent* e) {
        heard.push_back("first " + std::to_string(e->getDelta()) + " " + std::to_string(e->getWheelKind()) +
                        " at " + std::to_string(e->getPosition().x) + "," + std::to_string(e->getPosition().y));
    });
    second = handlers.add([&](IMouseWheelEvent*) {
        heard.push_back("second");
        handlers.remove(second);
    });
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -240;
    wheel.m_wheelDelta = 120;
    wheel.m_x = 7;
    wheel.m_y = 9;
    wxWindow* b = scene.wxOf(1);
    wheel.SetEventObject(b);
    b->GetEventHandler()->ProcessEvent(wheel);
    wheel.m_wheelAxis = wxMOUSE_WHEEL_HORIZONTAL;
    wheel.m_wheelRotation = 60;
    b->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(heard, (Log{"second", "first -2.000000 0 at 7,9", "first 0.500000 1 at 7,9"}));
}

TEST(WindowKeys, TheWorkTimerRunsWhileAWindowHasKeyTriggers) {
    Log log;
    auto* system = dynamic_cast<wx::CWindowSystem*>(CGlobalObjFactory::get<IWindowSystem>().get());
    ASSERT_NE(system, nullptr);
    {
        KeyboardScene scene(log);
        EXPECT_EQ(system->getScheduledInterval(), 0);
        scene.panels[2]->addKeyTrigger(create<CKeyTrigger>(String("chord"), String("Control+K,Control+D")));
        EXPECT_EQ(system->getScheduledInterval(), 50);
    }
    // The window's core went with it, and its sequences with it.
    EXPECT_EQ(system->getScheduledInterval(), 0);
}

}  // namespace
}  // namespace zimra::gui::test
