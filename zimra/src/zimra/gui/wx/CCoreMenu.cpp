// The core menus over wxMenu and wxMenuBar.
#include "zimra/gui/wx/CCoreMenu.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <algorithm>

#include "ControlSupport.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/IWindow.h"
#include "zimra/gui/wx/SystemBitmaps.h"

namespace zimra::gui::wx {
namespace {

// The core menu of the element's framework parent; CCastError when it is not one of ours.
P<IWxCoreMenu> menuParentCore(IMenuElement* element) {
    const P<IMenu> parent = element->getParentMenu();
    const P<ICoreMenu> core = parent ? parent->getCoreMenu() : P<ICoreMenu>();
    auto* wxCore = checkedCast<IWxCoreMenu>(core.get());
    if (!wxCore)
        throw CCastError(core.get(), typeid(IWxCoreMenu));
    return P<IWxCoreMenu>(wxCore);
}

// Framework texts carry no mnemonics: an ampersand is shown as it is.
wxString menuEntryText(const String& text) {
    return withDoubledAmpersands(toWxString(text));
}

// wx fixes an item's kind and its GTK picture when the entry is made, so a new kind or bitmap means a new
// entry in the same place with the same identifier, text and state.
void rebuildMenuEntry(wxMenu* menu, size_t position, wxItemKind kind, const wxBitmap* bitmap) {
    wxMenuItem* old = menu->FindItemByPosition(position);
    if (!old || old->IsSubMenu() || old->IsSeparator())
        return;
    const bool enabled = old->IsEnabled();
    const bool checked = old->IsCheckable() && old->IsChecked();
    auto* fresh = new wxMenuItem(menu, old->GetId(), old->GetItemLabel(), wxString(), kind);
    if (kind == wxITEM_NORMAL) {
        if (bitmap)
            fresh->SetBitmap(*bitmap);
        else if (old->GetBitmap().IsOk())
            fresh->SetBitmap(old->GetBitmap());
    }
    menu->Destroy(old);
    menu->Insert(position, fresh);
    fresh->Enable(enabled);
    if (kind == wxITEM_CHECK)
        fresh->Check(checked);
}

}  // namespace

// ----- items and separators -----

CCoreMenuItem::CCoreMenuItem(IMenuItem* item) : item(item), parent(menuParentCore(item)) {
    const int32_t id = parent->allocateCommandId(item);
    parent->insertItemEntry(item, id);
    parent->addElement(item);
    parent->setElementCommandId(item, id);
    setText(item->getText());
    setImage(item->getImage());
    setEnabled(item->isEnabled());
    setChecked(item->isChecked());
}

CCoreMenuItem::~CCoreMenuItem() {
    parent->deleteEntry(item);
    parent->removeElement(item);
    parent->removeItem(item);
}

void CCoreMenuItem::setEnabled(bool enabled) {
    parent->setElementEnabled(item, enabled);
}

void CCoreMenuItem::setText(const String& text) {
    parent->setElementText(item, text);
    if (bitmap.IsOk())
        parent->setElementImage(item, bitmap);
}

void CCoreMenuItem::setChecked(bool checked) {
    parent->setElementChecked(item, checked);
}

void CCoreMenuItem::setImage(const P<IImage>& value) {
    image = value;
    if (!value)
        return;
    bitmap = createSystemBitmap(*value);
    parent->setElementImage(item, bitmap);
}

CCoreMenuSeparator::CCoreMenuSeparator(IMenuSeparator* separator)
    : separator(separator), parent(menuParentCore(separator)) {
    parent->insertSeparatorEntry(separator);
    parent->addElement(separator);
}

CCoreMenuSeparator::~CCoreMenuSeparator() {
    parent->deleteEntry(separator);
    parent->removeElement(separator);
}

// ----- menus -----

CCoreMenu::CCoreMenu(IMenu* framework, wxMenu* menu, wxMenuBar* menuBar)
    : framework(framework), menu(menu), menuBar(menuBar) {}

void CCoreMenu::start() {
    if (framework->getParentMenu())
        parent = menuParentCore(framework);
    if (parent)
        parent->addElement(framework);
    setEnabled(framework->isEnabled());
    setText(framework->getText());
}

CCoreMenu::~CCoreMenu() {
    delete menu;
    delete menuBar;
}

wxMenu* CCoreMenu::takeMenuHandle() {
    wxMenu* taken = menu;
    menu = nullptr;
    return taken;
}

void CCoreMenu::setEnabled(bool enabled) {
    if (parent)
        parent->setElementEnabled(framework, enabled);
}

void CCoreMenu::setText(const String& text) {
    if (parent)
        parent->setElementText(framework, text);
}

int32_t CCoreMenu::entryPosition(IMenuElement* element) {
    const int32_t index = framework->getIndexOf(element);
    if (index < 0)
        return -1;
    if (!menuBar)
        return menu && static_cast<size_t>(index) <= menu->GetMenuItemCount() ? index : -1;
    // A menu bar holds menus only: the place among the sub-menus.
    if (!cast<ISubMenu>(element))
        return -1;
    int32_t position = 0;
    for (int32_t i = 0; i < index; ++i) {
        const P<IMenuElement> sibling = framework->getChild(i);
        if (cast<ISubMenu>(sibling.get()))
            ++position;
    }
    return static_cast<size_t>(position) <= menuBar->GetMenuCount() ? position : -1;
}

wxMenuItem* CCoreMenu::findEntry(IMenuElement* element) {
    const int32_t position = entryPosition(element);
    if (position < 0 || !menu || static_cast<size_t>(position) >= menu->GetMenuItemCount())
        return nullptr;
    return menu->FindItemByPosition(static_cast<size_t>(position));
}

void CCoreMenu::setElementEnabled(IMenuElement* element, bool enabled) {
    const int32_t position = entryPosition(element);
    if (position < 0)
        return;
    if (menuBar) {
        if (static_cast<size_t>(position) < menuBar->GetMenuCount())
            menuBar->EnableTop(static_cast<size_t>(position), enabled);
    } else if (wxMenuItem* entry = findEntry(element)) {
        entry->Enable(enabled);
    }
    refresh();
}

void CCoreMenu::setElementChecked(IMenuElement* element, bool checked) {
    wxMenuItem* entry = findEntry(element);
    if (!entry || entry->IsSubMenu() || entry->IsSeparator())
        return;
    if (!entry->IsCheckable()) {
        // Items start as plain ones, which can show a picture; the first check makes a check item of it.
        if (!checked)
            return;
        rebuildMenuEntry(menu, static_cast<size_t>(entryPosition(element)), wxITEM_CHECK, nullptr);
        entry = findEntry(element);
    }
    if (entry)
        entry->Check(checked);
    refresh();
}

void CCoreMenu::setElementText(IMenuElement* element, const String& text) {
    const int32_t position = entryPosition(element);
    if (position < 0)
        return;
    if (menuBar) {
        if (static_cast<size_t>(position) < menuBar->GetMenuCount())
            menuBar->SetMenuLabel(static_cast<size_t>(position), menuEntryText(text));
    } else if (wxMenuItem* entry = findEntry(element)) {
        entry->SetItemLabel(menuEntryText(text));
    }
    refresh();
}

void CCoreMenu::setElementImage(IMenuElement* element, const wxBitmap& bitmap) {
    if (!bitmap.IsOk())
        return;
    wxMenuItem* entry = findEntry(element);
    if (!entry || entry->IsCheckable())
        return;
    rebuildMenuEntry(menu, static_cast<size_t>(entryPosition(element)), wxITEM_NORMAL, &bitmap);
    refresh();
}

void CCoreMenu::setElementCommandId(IMenuElement* element, int32_t id) {
    if (wxMenuItem* entry = findEntry(element)) {
        if (entry->GetId() != id)
            entry->SetId(id);
    }
    refresh();
}

void CCoreMenu::insertItemEntry(IMenuElement* element, int32_t id) {
    const int32_t position = entryPosition(element);
    if (position < 0 || !menu)
        return;
    // The text follows at once; a label that is never empty keeps wx from putting a stock one in.
    menu->Insert(static_cast<size_t>(position), new wxMenuItem(menu, id, " "));
}

void CCoreMenu::insertSeparatorEntry(IMenuElement* element) {
    const int32_t position = entryPosition(element);
    if (position >= 0 && menu)
        menu->InsertSeparator(static_cast<size_t>(position));
}

void CCoreMenu::insertSubMenuEntry(IMenuElement* element, wxMenu* subMenu) {
    const int32_t position = entryPosition(element);
    if (position < 0)
        return;
    if (menuBar)
        menuBar->Insert(static_cast<size_t>(position), subMenu, " ");
    else if (menu)
        menu->Insert(static_cast<size_t>(position), wxID_ANY, " ", subMenu);
}

void CCoreMenu::deleteEntry(IMenuElement* element) {
    const int32_t position = entryPosition(element);
    if (position < 0)
        return;
    if (menuBar) {
        if (static_cast<size_t>(position) < menuBar->GetMenuCount())
            menuBar->Remove(static_cast<size_t>(position));
        return;
    }
    wxMenuItem* entry = findEntry(element);
    if (!entry)
        return;
    menu->Remove(entry);
    // The sub-menu's own core menu deletes its wx menu.
    if (entry->IsSubMenu())
        entry->SetSubMenu(nullptr);
    delete entry;
}

// ----- sub-menus -----

CCoreSubMenu::CCoreSubMenu(ISubMenu* framework) : CCoreMenu(framework, new wxMenu(), nullptr) {
    menuParentCore(framework)->insertSubMenuEntry(framework, getMenuHandle());
    start();
}

CCoreSubMenu::~CCoreSubMenu() {
    if (const P<IWxCoreMenu> parent = getParent()) {
        parent->deleteEntry(getFramework());
        parent->removeElement(getFramework());
    }
}

int32_t CCoreSubMenu::allocateCommandId(IMenuElement* element) {
    return getParent() ? getParent()->allocateCommandId(element) : 0;
}

bool CCoreSubMenu::removeItem(IMenuElement* element) {
    return getParent() ? getParent()->removeItem(element) : false;
}

bool CCoreSubMenu::invokeCommand(int32_t id) {
    return getParent() ? getParent()->invokeCommand(id) : false;
}

void CCoreSubMenu::refresh() {
    if (getParent())
        getParent()->refresh();
}

// ----- top-level menus -----

void CCoreTopLevelMenu::setEnabled(bool enabled) {
    for (ChildRecord& child : children) {
        if (!enabled) {
            if (child.element->isEnabled()) {
                CCoreMenu::setElementEnabled(child.element, false);
                child.reenable = true;
            }
        } else if (child.reenable) {
            CCoreMenu::setElementEnabled(child.element, true);
            child.reenable = false;
        }
    }
}

void CCoreTopLevelMenu::setElementEnabled(IMenuElement* element, bool enabled) {
    if (!getFramework()->isEnabled()) {
        for (ChildRecord& child : children) {
            if (child.element == element)
                child.reenable = enabled;
        }
        return;
    }
    CCoreMenu::setElementEnabled(element, enabled);
}

int32_t CCoreTopLevelMenu::allocateCommandId(IMenuElement* element) {
    items.push_back(ItemRecord{element, nextId});
    return nextId++;
}

bool CCoreTopLevelMenu::removeItem(IMenuElement* element) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [element](const ItemRecord& record) { return record.element == element; });
    if (it == items.end()) {
        removeElement(element);
        return false;
    }
    items.erase(it);
    return true;
}

void CCoreTopLevelMenu::addElement(IMenuElement* element) {
    children.push_back(ChildRecord{element, false});
    if (!getFramework()->isEnabled())
        CCoreMenu::setElementEnabled(element, false);
}

void CCoreTopLevelMenu::removeElement(IMenuElement* element) {
    const auto it = std::find_if(children.begin(), children.end(),
                                 [element](const ChildRecord& record) { return record.element == element; });
    if (it != children.end())
        children.erase(it);
}

bool CCoreTopLevelMenu::invokeCommand(int32_t id) {
    const auto it =
        std::find_if(items.begin(), items.end(), [id](const ItemRecord& record) { return record.id == id; });
    if (it == items.end())
        return false;
    auto* item = cast<IMenuItem>(it->element);
    return item ? item->invoke() : false;
}

CCorePopupMenu::CCorePopupMenu(IPopupMenu* framework) : CCoreTopLevelMenu(framework, new wxMenu(), nullptr) {
    start();
}

bool CCorePopupMenu::show(IWindow* window, const CPoint& point) {
    const P<ICoreWindow> core = window ? window->getCoreWindow() : P<ICoreWindow>();
    wxWindow* handle = core ? core->getNativeWindow() : nullptr;
    if (!handle)
        throw CCastError(core.get(), typeid(wxWindow));
    // Keeps the menu alive if the chosen item lets go of it.
    const P<ICorePopupMenu> keep(this);
    const int id = handle->GetPopupMenuSelectionFromUser(*getMenuHandle(), wxPoint(point.x, point.y));
    if (id == wxID_NONE)
        return false;
    return invokeCommand(id);
}

CCoreWindowMenu::CCoreWindowMenu(IWindowMenu* framework)
    : CCoreTopLevelMenu(framework, nullptr, new wxMenuBar()), windowMenu(framework) {
    start();
}

CCoreWindowMenu::~CCoreWindowMenu() {
    wxMenuBar* bar = getMenuBarHandle();
    if (bar && bar->IsAttached() && bar->GetFrame())
        bar->GetFrame()->SetMenuBar(nullptr);
}

// ----- factories -----

P<ICoreMenuItem> CCoreMenuItemFactory::create(IMenuItem* item) {
    return P<ICoreMenuItem>(zimra::create<CCoreMenuItem>(item).get());
}

P<ICoreMenuSeparator> CCoreMenuSeparatorFactory::create(IMenuSeparator* separator) {
    return P<ICoreMenuSeparator>(zimra::create<CCoreMenuSeparator>(separator).get());
}

P<ICoreSubMenu> CCoreSubMenuFactory::create(ISubMenu* menu) {
    return P<ICoreSubMenu>(zimra::create<CCoreSubMenu>(menu).get());
}

P<ICorePopupMenu> CCorePopupMenuFactory::create(IPopupMenu* menu) {
    return P<ICorePopupMenu>(zimra::create<CCorePopupMenu>(menu).get());
}

P<ICoreWindowMenu> CCoreWindowMenuFactory::create(IWindowMenu* menu) {
    return P<ICoreWindowMenu>(zimra::create<CCoreWindowMenu>(menu).get());
}

void registerMenuFactories(IWindowSystem* system) {
    if (!system)
        return;
    system->registerCoreWindowFactory(String(ICoreMenuItemFactory::kName),
                                      P<IBase>(static_cast<ICoreMenuItemFactory*>(create<CCoreMenuItemFactory>().get())));
    system->registerCoreWindowFactory(
        String(ICoreMenuSeparatorFactory::kName),
        P<IBase>(static_cast<ICoreMenuSeparatorFactory*>(create<CCoreMenuSeparatorFactory>().get())));
    system->registerCoreWindowFactory(String(ICoreSubMenuFactory::kName),
                                      P<IBase>(static_cast<ICoreSubMenuFactory*>(create<CCoreSubMenuFactory>().get())));
    system->registerCoreWindowFactory(
        String(ICorePopupMenuFactory::kName),
        P<IBase>(static_cast<ICorePopupMenuFactory*>(create<CCorePopupMenuFactory>().get())));
    system->registerCoreWindowFactory(
        String(ICoreWindowMenuFactory::kName),
        P<IBase>(static_cast<ICoreWindowMenuFactory*>(create<CCoreWindowMenuFactory>().get())));
}

}  // namespace zimra::gui::wx
