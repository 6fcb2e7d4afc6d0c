// Menus over wx: the GTK widgets behind them are read and activated directly, the way a click would.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <functional>
#include <string>

#include "WindowTestSupport.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/CMenu.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/wx/CCoreMenu.h"

namespace zimra::gui::test {
namespace {

class CCountingAction : public CObject, public virtual IAction {
public:
    void run() override { ++runs; }
    int runs = 0;
};

wx::IWxCoreMenu* wxCoreOf(IMenu& menu) {
    return dynamic_cast<wx::IWxCoreMenu*>(menu.getCoreMenu().get());
}

wxMenuItem* menuEntryAt(IMenu& menu, size_t position) {
    wxMenu* handle = wxCoreOf(menu)->getMenuHandle();
    return position < handle->GetMenuItemCount() ? handle->FindItemByPosition(position) : nullptr;
}

bool gtkSensitive(wxMenuItem* entry) {
    return gtk_widget_get_sensitive(entry->GetMenuItem());
}

P<CMenuItem> addItem(IMenu& menu, const char* text, const P<IAction>& action = nullptr) {
    auto item = create<CMenuItem>(String(text), action);
    menu.addChild(P<IMenuElement>(item.get()));
    return item;
}

// Runs `step` once from the event loop, after `milliseconds`, also while a popup menu waits.
class COneShot : public wxTimer {
public:
    explicit COneShot(std::function<void()> step) : step(std::move(step)) {}
    void Notify() override { step(); }

private:
    std::function<void()> step;
};

void closePopup(wxMenu* menu) {
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(menu->m_menu));
}

TEST(CMenu, CommandIdentifiersStartAt1000ForTheWholeTree) {
    auto popup = create<CPopupMenu>();
    auto first = create<CCountingAction>();
    auto second = create<CCountingAction>();
    addItem(*popup, "first", first);
    auto sub = create<CSubMenu>(String("more"));
    popup->addChild(P<IMenuElement>(sub.get()));
    addItem(*sub, "second", second);
    EXPECT_EQ(menuEntryAt(*popup, 0)->GetId(), 1000);
    ASSERT_TRUE(menuEntryAt(*popup, 1)->IsSubMenu());
    EXPECT_EQ(menuEntryAt(*sub, 0)->GetId(), 1001);
    EXPECT_EQ(menuEntryAt(*popup, 1)->GetSubMenu(), wxCoreOf(*sub)->getMenuHandle());

    EXPECT_TRUE(wxCoreOf(*popup)->invokeCommand(1001));
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(first->runs, 0);
    EXPECT_FALSE(wxCoreOf(*popup)->invokeCommand(4242));
    // A sub-menu hands commands up to its top-level menu.
    EXPECT_TRUE(wxCoreOf(*sub)->invokeCommand(1000));
    EXPECT_EQ(first->runs, 1);
    // An item without an action reports that nothing was done.
    addItem(*popup, "idle");
    EXPECT_FALSE(wxCoreOf(*popup)->invokeCommand(1002));
}

TEST(CMenu, RemovingAnElementTakesItsEntryOutAndKeepsTheOthersInPlace) {
    auto popup = create<CPopupMenu>();
    addItem(*popup, "a");
    auto b = addItem(*popup, "b");
    popup->addChild(P<IMenuElement>(create<CMenuSeparator>().get()));
    addItem(*popup, "c");
    ASSERT_EQ(wxCoreOf(*popup)->getMenuHandle()->GetMenuItemCount(), 4u);
    EXPECT_TRUE(menuEntryAt(*popup, 2)->IsSeparator());
    EXPECT_TRUE(popup->removeChild(b.get()));
    EXPECT_EQ(wxCoreOf(*popup)->getMenuHandle()->GetMenuItemCount(), 3u);
    EXPECT_EQ(menuEntryAt(*popup, 0)->GetItemLabelText(), "a");
    EXPECT_TRUE(menuEntryAt(*popup, 1)->IsSeparator());
    EXPECT_EQ(menuEntryAt(*popup, 2)->GetItemLabelText(), "c");
    // The removed item's identifier is not given out again, nor does it reach the item any more.
    EXPECT_FALSE(wxCoreOf(*popup)->invokeCommand(1001));
    addItem(*popup, "d");
    EXPECT_EQ(menuEntryAt(*popup, 3)->GetId(), 1003);
    // Back in a menu, the item gets a new entry.
    popup->addChild(P<IMenuElement>(b.get()));
    EXPECT_EQ(menuEntryAt(*popup, 4)->GetItemLabelText(), "b");
}

TEST(CMenu, AnAmpersandIsShownAsItIsWithoutAMnemonic) {
    auto popup = create<CPopupMenu>();
    auto item = addItem(*popup, "Save & Close");
    item->setText(String("Load & Go_now"));
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(menuEntryAt(*popup, 0)->GetMenuItem()));
    ASSERT_TRUE(GTK_IS_LABEL(label));
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(label)), "Load & Go_now");
    EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(label)), static_cast<guint>(GDK_KEY_VoidSymbol));
}

TEST(CMenu, DisablingTheTopLevelMenuGraysItsChildrenAndBringsBackOnlyThoseItGrayed) {
    auto popup = create<CPopupMenu>();
    auto a = addItem(*popup, "a");
    auto b = addItem(*popup, "b");
    auto c = addItem(*popup, "c");
    b->setEnabled(false);
    popup->setEnabled(false);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(gtkSensitive(menuEntryAt(*popup, i))) << i;
    // Enabled while the menu is gray: stays gray until the menu comes back.
    c->setEnabled(false);
    c->setEnabled(true);
    EXPECT_FALSE(gtkSensitive(menuEntryAt(*popup, 2)));
    // A new child of a gray menu is gray at once.
    auto d = addItem(*popup, "d");
    EXPECT_FALSE(gtkSensitive(menuEntryAt(*popup, 3)));
    popup->setEnabled(true);
    EXPECT_TRUE(gtkSensitive(menuEntryAt(*popup, 0)));
    EXPECT_FALSE(gtkSensitive(menuEntryAt(*popup, 1)));
    EXPECT_TRUE(gtkSensitive(menuEntryAt(*popup, 2)));
    EXPECT_TRUE(gtkSensitive(menuEntryAt(*popup, 3)));
    EXPECT_TRUE(a->isEnabled());
}

TEST(CMenu, CheckMarksAndImagesReachTheEntry) {
    auto popup = create<CPopupMenu>();
    auto item = addItem(*popup, "picture");
    auto image = create<CRGBAImage>(16, 16, *CRGBAPixelFormat::createBGRA32());
    image->fill(0x0000FF, 1.0);
    item->setImage(P<IImage>(image.get()));
    wxMenuItem* entry = menuEntryAt(*popup, 0);
    ASSERT_TRUE(entry->GetBitmap().IsOk());
    EXPECT_EQ(entry->GetBitmap().GetWidth(), 16);
    EXPECT_EQ(entry->GetItemLabelText(), "picture");
    EXPECT_EQ(entry->GetId(), 1000);
    // A null image leaves the previous picture.
    item->setImage(nullptr);
    EXPECT_TRUE(menuEntryAt(*popup, 0)->GetBitmap().IsOk());

    auto toggle = addItem(*popup, "toggle");
    toggle->setEnabled(false);
    toggle->setChecked(true);
    wxMenuItem* checkEntry = menuEntryAt(*popup, 1);
    ASSERT_TRUE(GTK_IS_CHECK_MENU_ITEM(checkEntry->GetMenuItem()));
    EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(checkEntry->GetMenuItem())));
    EXPECT_FALSE(gtkSensitive(checkEntry));
    EXPECT_EQ(checkEntry->GetId(), 1001);
    toggle->setChecked(false);
    EXPECT_FALSE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(menuEntryAt(*popup, 1)->GetMenuItem())));
}

TEST(CMenu, APopupMenuRunsTheChosenItemAndAnswersFalseWhenClosedWithoutAChoice) {
    auto frame = create<CFrameWindow>(0, String("popup owner"), false, nullptr, nullptr, nullptr);
    frame->setRect(CRect(50, 50, 200, 150));
    frame->setVisible(true);
    for (int i = 0; i < 40 && !frame->isShowing(); ++i)
        pump(25);
    auto popup = create<CPopupMenu>();
    auto action = create<CCountingAction>();
    addItem(*popup, "nothing");
    addItem(*popup, "run", action);
    wxMenu* handle = wxCoreOf(*popup)->getMenuHandle();

    COneShot dismiss([handle] { closePopup(handle); });
    dismiss.StartOnce(150);
    EXPECT_FALSE(popup->show(frame.get(), CPoint(10, 10)));
    EXPECT_EQ(action->runs, 0);
    // GTK lets go of the closed menu's grab on its own time; a menu shown before that closes at once.
    pump(100);

    COneShot choose([&] {
        gtk_menu_item_activate(GTK_MENU_ITEM(menuEntryAt(*popup, 1)->GetMenuItem()));
        closePopup(handle);
    });
    choose.StartOnce(150);
    EXPECT_TRUE(popup->show(frame.get(), CPoint(10, 10)));
    EXPECT_EQ(action->runs, 1);
    frame->dispose();
    pump();
}

TEST(CMenu, AWindowMenuIsTheFramesMenuBarAndDeliversItsCommands) {
    auto frame = create<CFrameWindow>(0, String("menu frame"), false, nullptr, nullptr, nullptr);
    auto bar = create<CWindowMenu>();
    auto file = create<CSubMenu>(String("File & Co"));
    auto action = create<CCountingAction>();
    bar->addChild(P<IMenuElement>(file.get()));
    addItem(*file, "Open", action);
    auto edit = create<CSubMenu>(String("Edit"));
    bar->addChild(P<IMenuElement>(edit.get()));
    frame->setMenu(P<IWindowMenu>(bar.get()));
    EXPECT_EQ(bar->getWindow(), static_cast<IWindow*>(frame.get()));
    auto* wxFrameHandle = dynamic_cast<wxFrame*>(frame->getCoreWindow()->getNativeWindow());
    ASSERT_NE(wxFrameHandle, nullptr);
    wxMenuBar* menuBar = wxFrameHandle->GetMenuBar();
    ASSERT_EQ(menuBar, wxCoreOf(*bar)->getMenuBarHandle());
    ASSERT_EQ(menuBar->GetMenuCount(), 2u);
    EXPECT_EQ(menuBar->GetMenuLabelText(0), "File & Co");
    EXPECT_EQ(menuBar->GetMenuLabelText(1), "Edit");
    edit->setEnabled(false);
    EXPECT_FALSE(menuBar->IsEnabledTop(1));
    EXPECT_TRUE(menuBar->IsEnabledTop(0));

    frame->setRect(CRect(60, 60, 240, 160));
    frame->setVisible(true);
    for (int i = 0; i < 40 && !frame->isShowing(); ++i)
        pump(25);
    gtk_menu_item_activate(GTK_MENU_ITEM(menuEntryAt(*file, 0)->GetMenuItem()));
    pump();
    EXPECT_EQ(action->runs, 1);

    // Taking a sub-menu out of the bar leaves the other in place.
    bar->removeChild(file.get());
    ASSERT_EQ(menuBar->GetMenuCount(), 1u);
    EXPECT_EQ(menuBar->GetMenuLabelText(0), "Edit");
    // The bar belongs to the menu, not to the wx frame that goes.
    frame->dispose();
    pump();
    EXPECT_EQ(wxCoreOf(*bar)->getMenuBarHandle()->GetMenuCount(), 1u);
}

}  // namespace
}  // namespace zimra::gui::test
