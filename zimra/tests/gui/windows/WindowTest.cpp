// Framework windows: the tree, realizing with the parent, listeners, state kept while unrealized.
#include <gtest/gtest.h>

#include <wx/event.h>

#include "WindowTestSupport.h"
#include "zimra/CValueList.h"
#include "zimra/gui/CFrameWindow.h"

namespace zimra::gui::test {
namespace {

using Log = std::vector<std::string>;

P<CFrameWindow> makeFrame(const char* title = "frame") {
    return create<CFrameWindow>(1, String(title), false, nullptr, nullptr, nullptr);
}

TEST(CWindow, StartStateComesFromTheValueList) {
    struct Case {
        const char* key;
        bool value;
        bool visible;
        bool enabled;
    };
    for (const Case& c : {Case{"visible", false, false, true}, Case{"enabled", false, true, false},
                          Case{"other", false, true, true}}) {
        auto values = create<CValueList>(false);
        values->setBool(String(c.key), c.value);
        auto window = create<CPanelWindow>("w", values.get());
        EXPECT_EQ(window->isVisible(), c.visible) << c.key;
        EXPECT_EQ(window->isEnabled(), c.enabled) << c.key;
    }
}

TEST(CWindow, KeepsStateWhileUnrealized) {
    auto window = create<CPanelWindow>("w");
    uint32_t color = 0;
    EXPECT_FALSE(window->getTextColor(color));
    window->setTextColor(0x123456);
    EXPECT_TRUE(window->getTextColor(color));
    EXPECT_EQ(color, 0x123456u);
    window->resetTextColor();
    EXPECT_FALSE(window->getTextColor(color));
    window->setSize(CSize(200, 100));
    EXPECT_EQ(window->getClientRect(), CRect(0, 0, 200, 100));
    window->realize();
    EXPECT_FALSE(window->isRealized());
}

TEST(CWindow, ASubtreeRealizesTopDownWhenItJoinsARealizedWindow) {
    Log log;
    auto parent = create<CPanelWindow>("parent");
    auto child = create<CPanelWindow>("child");
    parent->addDisplayLinkListener(create<CEventLog>(log, "parent"));
    child->addDisplayLinkListener(create<CEventLog>(log, "child"));
    parent->addChild(child.get(), nullptr);
    EXPECT_FALSE(child->isRealized());
    auto frame = makeFrame();
    frame->addChild(parent.get(), nullptr);
    EXPECT_TRUE(parent->isRealized());
    EXPECT_TRUE(child->isRealized());
    EXPECT_EQ(log, (Log{"child linked", "parent linked"}));
    EXPECT_EQ(child->getCoreWindow()->getNativeWindow()->GetParent(), parent->getCoreWindow()->getNativeWindow());
    log.clear();
    EXPECT_TRUE(frame->removeChild(parent.get()));
    EXPECT_FALSE(parent->isRealized());
    EXPECT_FALSE(child->isRealized());
    EXPECT_EQ(log, (Log{"parent unlinked", "child unlinked"}));
    EXPECT_FALSE(frame->removeChild(parent.get()));
}

TEST(CWindow, MovingToAnotherParentLeavesTheOldOne) {
    auto first = create<CPanelWindow>("first");
    auto second = create<CPanelWindow>("second");
    auto child = create<CPanelWindow>("child");
    first->addChild(child.get(), nullptr);
    second->addChild(child.get(), nullptr);
    EXPECT_TRUE(first->getChildren().empty());
    EXPECT_EQ(first->getItemCount(), 0);
    EXPECT_EQ(child->getParent().get(), static_cast<IWindow*>(second.get()));
}

TEST(CWindow, FindsDirectChildrenBeforeDeeperOnes) {
    auto root = create<CPanelWindow>("root");
    auto a = create<CPanelWindow>("a");
    auto deep = create<CPanelWindow>("x");
    auto b = create<CPanelWindow>("x");
    root->addChild(a.get(), nullptr);
    a->addChild(deep.get(), nullptr);
    root->addChild(b.get(), nullptr);
    EXPECT_EQ(root->findChild(String("x"), true).get(), static_cast<IWindow*>(b.get()));
    EXPECT_FALSE(a->findChild(String("y"), true));
    root->removeChild(b.get());
    EXPECT_FALSE(root->findChild(String("x"), false));
    EXPECT_EQ(root->findChild(String("x"), true).get(), static_cast<IWindow*>(deep.get()));
}

// Removes itself from the list while it is being told.
class CSelfRemover : public CObject, public virtual IWindowVisibilityListener {
public:
    CSelfRemover(Log& log) : log(log) {}
    void windowVisibilityChanged(IWindow* window) override {
        log.push_back("remover");
        window->removeVisibilityListener(this);
    }
    Log& log;
};

TEST(CWindow, NotifiesNewestFirstAndLetsAListenerLeaveDuringItsCall) {
    Log log;
    auto window = create<CPanelWindow>("w");
    auto older = create<CEventLog>(log, "older");
    window->addVisibilityListener(older);
    window->addVisibilityListener(create<CSelfRemover>(log));
    window->addVisibilityListener(create<CEventLog>(log, "newer"));
    window->addVisibilityListener(older.get());
    window->setVisible(true);
    EXPECT_TRUE(log.empty());
    window->setVisible(false);
    EXPECT_EQ(log, (Log{"older visibility", "newer visibility", "remover", "older visibility"}));
    log.clear();
    EXPECT_TRUE(window->removeVisibilityListener(older.get()));
    window->setVisible(true);
    EXPECT_EQ(log, (Log{"older visibility", "newer visibility"}));
}

TEST(CWindow, PlacingAtTheSameRectangleTellsNobody) {
    Log log;
    auto window = create<CPanelWindow>("w");
    window->addWindowRectListener(create<CEventLog>(log, "w"));
    window->setLayoutInfo(LayoutInfo(10, 10, true, true));
    window->placeAt(CPoint(5, 5));
    window->placeAt(CPoint(5, 5));
    EXPECT_EQ(log, Log{"w rect"});
    EXPECT_EQ(window->getRect(), CRect(5, 5, 10, 10));
}

// Widens what it is asked about by 5.
class CWidening : public CObject, public virtual ILayoutInfoModifier {
public:
    void adjustLayoutInfo(IWindow*, LayoutInfo& info) override { info.width += 5; }
};

TEST(CWindow, LayoutInfoModifiersAdjustTheirKindOnly) {
    auto window = create<CPanelWindow>("w");
    window->setLayoutInfoModifier(1, create<CWidening>());
    EXPECT_EQ(window->computeLayoutInfo(1), LayoutInfo(5, 0, true, true));
    EXPECT_EQ(window->computeLayoutInfo(0), LayoutInfo(0, 0, true, true));
    EXPECT_TRUE(window->getLayoutInfoModifier(1));
    EXPECT_FALSE(window->getLayoutInfoModifier(7));
    window->setLayoutInfoModifier(1, nullptr);
    EXPECT_EQ(window->computeLayoutInfo(1), LayoutInfo(0, 0, true, true));
}

TEST(CWindow, DisposingTwiceTellsTheDestructListenersOnce) {
    Log log;
    {
        auto window = create<CPanelWindow>("w");
        window->addObjectDestructListener(create<CEventLog>(log, "w"));
        window->dispose();
        window->dispose();
    }
    EXPECT_EQ(log, Log{"w destruct"});
    {
        auto window = create<CPanelWindow>("never disposed");
        window->addObjectDestructListener(create<CEventLog>(log, "v"));
    }
    EXPECT_EQ(log, (Log{"w destruct", "v destruct"}));
}

TEST(CWindow, ButtonListenersAddedBeforeRealizingHearTheCoreWindow) {
    Log log;
    auto frame = makeFrame();
    auto child = create<CPanelWindow>("child");
    child->addMouseButtonListener(create<CEventLog>(log, "child"));
    for (int round = 0; round < 2; ++round) {
        frame->addChild(child.get(), nullptr);
        ASSERT_TRUE(child->isRealized());
        wxWindow* panel = child->getCoreWindow()->getNativeWindow();
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetEventObject(panel);
        press.m_x = 3;
        press.m_y = 4;
        panel->GetEventHandler()->ProcessEvent(press);
        frame->removeChild(child.get());
    }
    EXPECT_EQ(log, (Log{"child button 0 kind 0 at 3,4", "child button 0 kind 0 at 3,4"}));
    pump();
}

TEST(CWindow, TheCoreWindowTurnsMouseInputIntoButtonDragAndCrossEvents) {
    Log log;
    auto frame = makeFrame();
    auto child = create<CPanelWindow>("child");
    auto listener = create<CEventLog>(log, "c");
    frame->addChild(child.get(), nullptr);
    child->addMouseButtonListener(listener.get());
    child->addMouseDragListener(listener.get());
    child->addMouseCrossListener(listener.get());
    wxWindow* panel = child->getCoreWindow()->getNativeWindow();
    struct Input {
        wxEventType type;
        int x;
    };
    for (const Input& input : {Input{wxEVT_ENTER_WINDOW, 0}, Input{wxEVT_RIGHT_DOWN, 1}, Input{wxEVT_MOTION, 2},
                               Input{wxEVT_MOTION, 3}, Input{wxEVT_RIGHT_UP, 4}, Input{wxEVT_LEFT_DCLICK, 5},
                               Input{wxEVT_LEFT_DOWN, 6}, Input{wxEVT_MOTION, 7}, Input{wxEVT_LEAVE_WINDOW, 8}}) {
        wxMouseEvent event(input.type);
        event.SetEventObject(panel);
        event.m_x = input.x;
        panel->GetEventHandler()->ProcessEvent(event);
    }
    wxMouseCaptureLostEvent lost(panel->GetId());
    lost.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(log, (Log{"c entered", "c button 1 kind 0 at 1,0", "c drag started from 1 to 2 button 1",
                        "c drag moved from 1 to 3 button 1", "c button 1 kind 1 at 4,0", "c button 1 kind 2 at 4,0",
                        "c drag ended from 1 to 4 button 1", "c button 0 kind 0 at 5,0", "c button 0 kind 3 at 5,0",
                        "c button 0 kind 0 at 6,0", "c drag started from 6 to 7 button 0", "c left",
                        "c drag cancelled from 6 to 6 button 0"}));
    child->removeMouseButtonListener(listener.get());
    child->removeMouseDragListener(listener.get());
    child->removeMouseCrossListener(listener.get());
    frame->dispose();
    pump();
}

TEST(CWindow, ScreenRectAddsTheParentsUpToTheFrame) {
    auto frame = makeFrame();
    frame->setRect(CRect(100, 50, 300, 200));
    auto panel = create<CPanelWindow>("panel");
    panel->setRect(CRect(10, 20, 100, 100));
    frame->addChild(panel.get(), nullptr);
    auto inner = create<CPanelWindow>("inner");
    inner->setRect(CRect(1, 2, 10, 10));
    panel->addChild(inner.get(), nullptr);
    const CPoint offset = frame->getClientOffset();
    EXPECT_EQ(inner->getScreenRect(), CRect(100 + offset.x + 10 + 1, 50 + offset.y + 20 + 2, 10, 10));
    frame->dispose();
    pump();
}

}  // namespace
}  // namespace zimra::gui::test
