// The framework's menus: its own model of window menus (menu bars), popup menus, sub-menus, items and
// separators, and the core elements that mirror each of them in a system menu.
#pragma once

#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

class IMenu;
class IWindow;
class ICoreMenu;

// ----- framework side -----

class IMenuElement : public virtual IBase {
public:
    // Null at the top.
    virtual P<IMenu> getParentMenu() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
};

class IMenuItem : public virtual IMenuElement {
public:
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    virtual void setImage(const P<IImage>& image) = 0;
    virtual P<IImage> getImage() = 0;
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() = 0;
    // The item was chosen; true when it did something.
    virtual bool invoke() = 0;
};

class IMenuSeparator : public virtual IMenuElement {};

class IMenu : public virtual IMenuElement {
public:
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    // Null while the menu is not part of a shown tree.
    virtual P<ICoreMenu> getCoreMenu() = 0;
    // -1 when the element is not a child of this menu.
    virtual int32_t getIndexOf(const IMenuElement* element) = 0;
    virtual int32_t getChildCount() = 0;
    virtual P<IMenuElement> getChild(int32_t index) = 0;
    // The element leaves its previous menu first.
    virtual void addChild(const P<IMenuElement>& element) = 0;
    virtual bool removeChild(IMenuElement* element) = 0;
};

class ISubMenu : public virtual IMenu {};

class IPopupMenu : public virtual IMenu {
public:
    // Shows the menu at a point of the window's client area and waits until it closes; true when the chosen
    // item did something.
    virtual bool show(IWindow* window, const CPoint& point) = 0;
};

class IWindowMenu : public virtual IMenu {
public:
    // The window whose menu bar this is, or null.
    virtual IWindow* getWindow() = 0;
    virtual void setWindow(IWindow* window) = 0;
};

// ----- core side -----

class ICoreMenuElement : public virtual IBase {
public:
    virtual void setEnabled(bool enabled) = 0;
};

class ICoreMenuItem : public virtual ICoreMenuElement {
public:
    virtual void setText(const String& text) = 0;
    virtual void setChecked(bool checked) = 0;
    virtual void setImage(const P<IImage>& image) = 0;
};

class ICoreMenuSeparator : public virtual ICoreMenuElement {};

class ICoreMenu : public virtual ICoreMenuElement {
public:
    virtual void setText(const String& text) = 0;
};

class ICoreSubMenu : public virtual ICoreMenu {};
class ICoreWindowMenu : public virtual ICoreMenu {};

class ICorePopupMenu : public virtual ICoreMenu {
public:
    virtual bool show(IWindow* window, const CPoint& point) = 0;
};

class ICoreMenuItemFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreMenuItemFactory";
    virtual P<ICoreMenuItem> create(IMenuItem* item) = 0;
};

class ICoreMenuSeparatorFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreMenuSeparatorFactory";
    virtual P<ICoreMenuSeparator> create(IMenuSeparator* separator) = 0;
};

class ICoreSubMenuFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreSubMenuFactory";
    virtual P<ICoreSubMenu> create(ISubMenu* menu) = 0;
};

class ICorePopupMenuFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CorePopupMenuFactory";
    virtual P<ICorePopupMenu> create(IPopupMenu* menu) = 0;
};

class ICoreWindowMenuFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreWindowMenuFactory";
    virtual P<ICoreWindowMenu> create(IWindowMenu* menu) = 0;
};

}  // namespace zimra::gui
