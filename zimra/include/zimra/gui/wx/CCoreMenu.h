// The core menus over wx: a popup menu is a wxMenu, a window menu a wxMenuBar, a sub-menu a wxMenu in an
// entry of its parent, items and separators entries of their parent's wxMenu. The top-level menu of a tree
// hands out the command identifiers (1000 upwards, never reused) and turns a chosen one into a call on the
// framework item.
#pragma once

#include <vector>

#include <wx/bitmap.h>

#include "zimra/CObject.h"
#include "zimra/gui/IMenu.h"
#include "zimra/gui/IWindowSystem.h"

class wxMenu;
class wxMenuBar;
class wxMenuItem;

namespace zimra::gui::wx {

// What a core menu offers the core elements inside it. An element's place is the framework menu's index of
// it; an element that the framework menu does not know (-1) is left untouched.
class IWxCoreMenu : public virtual ICoreMenu {
public:
    // Null for a menu bar.
    virtual wxMenu* getMenuHandle() = 0;
    // Null but for a window menu.
    virtual wxMenuBar* getMenuBarHandle() = 0;
    virtual int32_t allocateCommandId(IMenuElement* element) = 0;
    // False (after removeElement) when the element held no identifier.
    virtual bool removeItem(IMenuElement* element) = 0;
    virtual void addElement(IMenuElement* element) = 0;
    virtual void removeElement(IMenuElement* element) = 0;
    // False when no item holds the identifier.
    virtual bool invokeCommand(int32_t id) = 0;
    virtual void setElementEnabled(IMenuElement* element, bool enabled) = 0;
    virtual void setElementChecked(IMenuElement* element, bool checked) = 0;
    virtual void setElementText(IMenuElement* element, const String& text) = 0;
    // An invalid bitmap changes nothing.
    virtual void setElementImage(IMenuElement* element, const wxBitmap& bitmap) = 0;
    virtual void setElementCommandId(IMenuElement* element, int32_t id) = 0;
    virtual void refresh() = 0;

    // The entries themselves, at the element's place: an item, a separator, or a sub-menu whose wxMenu the
    // entry takes over until deleteEntry hands it back.
    virtual void insertItemEntry(IMenuElement* element, int32_t id) = 0;
    virtual void insertSeparatorEntry(IMenuElement* element) = 0;
    virtual void insertSubMenuEntry(IMenuElement* element, wxMenu* menu) = 0;
    virtual void deleteEntry(IMenuElement* element) = 0;
    // The wx item of an element's entry, or null (menu bars hold no items).
    virtual wxMenuItem* findEntry(IMenuElement* element) = 0;
};

class CCoreMenuItem : public CObject, public virtual ICoreMenuItem {
public:
    explicit CCoreMenuItem(IMenuItem* item);
    ~CCoreMenuItem() override;
    void setEnabled(bool enabled) override;
    void setText(const String& text) override;
    void setChecked(bool checked) override;
    // A null image leaves the item's bitmap as it was.
    void setImage(const P<IImage>& image) override;

private:
    IMenuItem* item;
    P<IWxCoreMenu> parent;
    P<IImage> image;
    wxBitmap bitmap;
};

class CCoreMenuSeparator : public CObject, public virtual ICoreMenuSeparator {
public:
    explicit CCoreMenuSeparator(IMenuSeparator* separator);
    ~CCoreMenuSeparator() override;
    void setEnabled(bool) override {}

private:
    IMenuSeparator* separator;
    P<IWxCoreMenu> parent;
};

class CCoreMenu : public CObject, public virtual IWxCoreMenu {
public:
    ~CCoreMenu() override;
    CCoreMenu(const CCoreMenu&) = delete;
    CCoreMenu& operator=(const CCoreMenu&) = delete;

    void setEnabled(bool enabled) override;
    void setText(const String& text) override;
    wxMenu* getMenuHandle() override { return menu; }
    wxMenuBar* getMenuBarHandle() override { return menuBar; }
    void setElementEnabled(IMenuElement* element, bool enabled) override;
    void setElementChecked(IMenuElement* element, bool checked) override;
    void setElementText(IMenuElement* element, const String& text) override;
    void setElementImage(IMenuElement* element, const wxBitmap& bitmap) override;
    void setElementCommandId(IMenuElement* element, int32_t id) override;
    void insertItemEntry(IMenuElement* element, int32_t id) override;
    void insertSeparatorEntry(IMenuElement* element) override;
    void insertSubMenuEntry(IMenuElement* element, wxMenu* subMenu) override;
    void deleteEntry(IMenuElement* element) override;
    wxMenuItem* findEntry(IMenuElement* element) override;

protected:
    // Takes over the wx menu or menu bar. Call start() once the object is complete.
    CCoreMenu(IMenu* framework, wxMenu* menu, wxMenuBar* menuBar);
    void start();
    IMenu* getFramework() const { return framework; }
    P<IWxCoreMenu> getParent() const { return parent; }
    // Position of the element's entry, -1 when it has none.
    int32_t entryPosition(IMenuElement* element);
    // Gives the wx menu back to the caller, which deletes it.
    wxMenu* takeMenuHandle();

private:
    IMenu* framework;
    P<IWxCoreMenu> parent;
    wxMenu* menu;
    wxMenuBar* menuBar;
};

class CCoreSubMenu : public CCoreMenu, public virtual ICoreSubMenu {
public:
    explicit CCoreSubMenu(ISubMenu* menu);
    ~CCoreSubMenu() override;
    int32_t allocateCommandId(IMenuElement* element) override;
    bool removeItem(IMenuElement* element) override;
    void addElement(IMenuElement*) override { refresh(); }
    void removeElement(IMenuElement*) override { refresh(); }
    bool invokeCommand(int32_t id) override;
    void refresh() override;
};

class CCoreTopLevelMenu : public CCoreMenu {
public:
    // Disabling grays every child that is enabled of its own and remembers it; enabling brings back exactly
    // those.
    void setEnabled(bool enabled) override;
    void setElementEnabled(IMenuElement* element, bool enabled) override;
    int32_t allocateCommandId(IMenuElement* element) override;
    bool removeItem(IMenuElement* element) override;
    void addElement(IMenuElement* element) override;
    void removeElement(IMenuElement* element) override;
    bool invokeCommand(int32_t id) override;
    void refresh() override {}

protected:
    CCoreTopLevelMenu(IMenu* framework, wxMenu* menu, wxMenuBar* menuBar)
        : CCoreMenu(framework, menu, menuBar) {}

private:
    struct ItemRecord {
        IMenuElement* element;
        int32_t id;
    };
    struct ChildRecord {
        IMenuElement* element;
        bool reenable;
    };
    std::vector<ItemRecord> items;
    std::vector<ChildRecord> children;
    int32_t nextId = 1000;
};

class CCorePopupMenu : public CCoreTopLevelMenu, public virtual ICorePopupMenu {
public:
    explicit CCorePopupMenu(IPopupMenu* menu);
    // CCastError when the window has no system window.
    bool show(IWindow* window, const CPoint& point) override;
};

class CCoreWindowMenu : public CCoreTopLevelMenu, public virtual ICoreWindowMenu {
public:
    explicit CCoreWindowMenu(IWindowMenu* menu);
    // A menu bar still shown in a frame is taken off it first.
    ~CCoreWindowMenu() override;

private:
    IWindowMenu* windowMenu;
};

class CCoreMenuItemFactory : public CObject, public virtual ICoreMenuItemFactory {
public:
    P<ICoreMenuItem> create(IMenuItem* item) override;
};
class CCoreMenuSeparatorFactory : public CObject, public virtual ICoreMenuSeparatorFactory {
public:
    P<ICoreMenuSeparator> create(IMenuSeparator* separator) override;
};
class CCoreSubMenuFactory : public CObject, public virtual ICoreSubMenuFactory {
public:
    P<ICoreSubMenu> create(ISubMenu* menu) override;
};
class CCorePopupMenuFactory : public CObject, public virtual ICorePopupMenuFactory {
public:
    P<ICorePopupMenu> create(IPopupMenu* menu) override;
};
class CCoreWindowMenuFactory : public CObject, public virtual ICoreWindowMenuFactory {
public:
    P<ICoreWindowMenu> create(IWindowMenu* menu) override;
};

void registerMenuFactories(IWindowSystem* windowSystem);

}  // namespace zimra::gui::wx
