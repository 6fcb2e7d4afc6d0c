// The framework's menu model. A top-level menu (popup or window menu) has a core menu from the start; an
// element added to a menu that has one gets its own core element at once, and loses it when it leaves.
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/IAction.h"
#include "zimra/gui/IMenu.h"
#include "zimra/gui/IWindowSystem.h"

namespace zimra::gui {

class CMenuBase;

class CMenuElementBase : public CObject, public virtual IMenuElement {
public:
    P<IMenu> getParentMenu() override;
    void setEnabled(bool value) override;
    bool isEnabled() override { return enabled; }

    // Used by the parent menu: the element now belongs to it (null: to none).
    void setParentMenu(CMenuBase* menu) { parent = menu; }
    CMenuBase* getParentMenuBase() const { return parent; }
    virtual void createCoreElement() = 0;
    virtual void releaseCoreElement() = 0;

    // The window system of the tree's top-level menu.
    virtual P<IWindowSystem> getMenuWindowSystem();

protected:
    virtual ICoreMenuElement* getCoreElement() = 0;

private:
    CMenuBase* parent = nullptr;
    bool enabled = true;
};

class CMenuItem : public CMenuElementBase, public virtual IMenuItem {
public:
    explicit CMenuItem(const String& text, const P<IAction>& action = nullptr);
    ~CMenuItem() override;

    void setText(const String& value) override;
    String getText() override { return text; }
    void setImage(const P<IImage>& value) override;
    P<IImage> getImage() override { return image; }
    void setChecked(bool value) override;
    bool isChecked() override { return checked; }
    // Runs the action; false without one.
    bool invoke() override;
    void setAction(const P<IAction>& value) { action = value; }

    void createCoreElement() override;
    void releaseCoreElement() override { core = nullptr; }

protected:
    ICoreMenuElement* getCoreElement() override { return core.get(); }

private:
    String text;
    P<IImage> image;
    P<IAction> action;
    bool checked = false;
    P<ICoreMenuItem> core;
};

class CMenuSeparator : public CMenuElementBase, public virtual IMenuSeparator {
public:
    CMenuSeparator() = default;
    ~CMenuSeparator() override;
    void createCoreElement() override;
    void releaseCoreElement() override { core = nullptr; }

protected:
    ICoreMenuElement* getCoreElement() override { return core.get(); }

private:
    P<ICoreMenuSeparator> core;
};

class CMenuBase : public CMenuElementBase, public virtual IMenu {
public:
    ~CMenuBase() override;

    void setText(const String& value) override;
    String getText() override { return text; }
    P<ICoreMenu> getCoreMenu() override { return core; }
    int32_t getIndexOf(const IMenuElement* element) override;
    int32_t getChildCount() override { return static_cast<int32_t>(children.size()); }
    P<IMenuElement> getChild(int32_t index) override;
    // Only elements of this model (CMenuElementBase) are taken; others are ignored.
    void addChild(const P<IMenuElement>& element) override;
    bool removeChild(IMenuElement* element) override;

    // Children first, the last first, then the menu's own core.
    void releaseCoreElement() override;

protected:
    explicit CMenuBase(const String& text) : text(text) {}
    ICoreMenuElement* getCoreElement() override { return core.get(); }
    void setCore(const P<ICoreMenu>& value) { core = value; }
    void createChildCores();

private:
    String text;
    std::vector<P<CMenuElementBase>> children;
    P<ICoreMenu> core;
};

class CSubMenu : public CMenuBase, public virtual ISubMenu {
public:
    explicit CSubMenu(const String& text) : CMenuBase(text) {}
    void createCoreElement() override;
};

// Top-level menus take the window system whose factories make their core elements (the default one when
// null).
class CPopupMenu : public CMenuBase, public virtual IPopupMenu {
public:
    explicit CPopupMenu(const P<IWindowSystem>& windowSystem = nullptr);
    ~CPopupMenu() override;
    bool show(IWindow* window, const CPoint& point) override;
    void createCoreElement() override;
    P<IWindowSystem> getMenuWindowSystem() override { return windowSystem; }

private:
    P<IWindowSystem> windowSystem;
};

class CWindowMenu : public CMenuBase, public virtual IWindowMenu {
public:
    explicit CWindowMenu(const P<IWindowSystem>& windowSystem = nullptr);
    ~CWindowMenu() override;
    IWindow* getWindow() override { return window; }
    void setWindow(IWindow* value) override { window = value; }
    void createCoreElement() override;
    P<IWindowSystem> getMenuWindowSystem() override { return windowSystem; }

private:
    P<IWindowSystem> windowSystem;
    IWindow* window = nullptr;
};

}  // namespace zimra::gui
