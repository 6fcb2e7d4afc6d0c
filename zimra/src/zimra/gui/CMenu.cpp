// The framework's menu model.
#include "zimra/gui/CMenu.h"

#include <algorithm>

#include "zimra/Cast.h"
#include "zimra/CGlobalObjFactory.h"

namespace zimra::gui {
namespace {

template <class Factory>
Factory* menuFactory(const P<IWindowSystem>& system) {
    if (!system)
        return nullptr;
    const P<IBase> found = system->getCoreWindowFactory(String(Factory::kName));
    return checkedCast<Factory>(found.get());
}

P<IWindowSystem> menuDefaultWindowSystem(const P<IWindowSystem>& given) {
    return given ? given : CGlobalObjFactory::get<IWindowSystem>();
}

}  // namespace

P<IMenu> CMenuElementBase::getParentMenu() {
    return P<IMenu>(static_cast<IMenu*>(parent));
}

void CMenuElementBase::setEnabled(bool value) {
    enabled = value;
    if (ICoreMenuElement* core = getCoreElement())
        core->setEnabled(value);
}

P<IWindowSystem> CMenuElementBase::getMenuWindowSystem() {
    return parent ? parent->getMenuWindowSystem() : nullptr;
}

CMenuItem::CMenuItem(const String& text, const P<IAction>& action) : text(text), action(action) {}

CMenuItem::~CMenuItem() = default;

void CMenuItem::setText(const String& value) {
    text = value;
    if (core)
        core->setText(value);
}

void CMenuItem::setImage(const P<IImage>& value) {
    image = value;
    if (core)
        core->setImage(value);
}

void CMenuItem::setChecked(bool value) {
    checked = value;
    if (core)
        core->setChecked(value);
}

bool CMenuItem::invoke() {
    if (!action)
        return false;
    const P<IAction> keep = action;
    keep->run();
    return true;
}

void CMenuItem::createCoreElement() {
    if (auto* factory = menuFactory<ICoreMenuItemFactory>(getMenuWindowSystem()))
        core = factory->create(this);
}

CMenuSeparator::~CMenuSeparator() = default;

void CMenuSeparator::createCoreElement() {
    if (auto* factory = menuFactory<ICoreMenuSeparatorFactory>(getMenuWindowSystem()))
        core = factory->create(this);
}

CMenuBase::~CMenuBase() {
    releaseCoreElement();
    for (const P<CMenuElementBase>& child : children)
        child->setParentMenu(nullptr);
}

void CMenuBase::setText(const String& value) {
    text = value;
    if (core)
        core->setText(value);
}

int32_t CMenuBase::getIndexOf(const IMenuElement* element) {
    for (size_t i = 0; i < children.size(); ++i) {
        if (static_cast<const IMenuElement*>(children[i].get()) == element)
            return static_cast<int32_t>(i);
    }
    return -1;
}

P<IMenuElement> CMenuBase::getChild(int32_t index) {
    if (index < 0 || index >= getChildCount())
        return nullptr;
    return P<IMenuElement>(children[static_cast<size_t>(index)].get());
}

void CMenuBase::addChild(const P<IMenuElement>& element) {
    auto* child = dynamic_cast<CMenuElementBase*>(element.get());
    if (!child || static_cast<IMenuElement*>(static_cast<CMenuBase*>(this)) == element.get())
        return;
    const P<CMenuElementBase> keep(child);
    if (CMenuBase* previous = child->getParentMenuBase())
        previous->removeChild(child);
    children.push_back(keep);
    child->setParentMenu(this);
    if (core)
        child->createCoreElement();
}

bool CMenuBase::removeChild(IMenuElement* element) {
    const int32_t index = getIndexOf(element);
    if (index < 0)
        return false;
    const P<CMenuElementBase> child = children[static_cast<size_t>(index)];
    // The core element finds its entry by the index, so it goes while the element is still a child.
    child->releaseCoreElement();
    children.erase(children.begin() + index);
    child->setParentMenu(nullptr);
    return true;
}

void CMenuBase::releaseCoreElement() {
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        (*it)->releaseCoreElement();
    core = nullptr;
}

void CMenuBase::createChildCores() {
    if (!core)
        return;
    for (const P<CMenuElementBase>& child : children)
        child->createCoreElement();
}

void CSubMenu::createCoreElement() {
    if (auto* factory = menuFactory<ICoreSubMenuFactory>(getMenuWindowSystem()))
        setCore(P<ICoreMenu>(factory->create(this).get()));
    createChildCores();
}

CPopupMenu::CPopupMenu(const P<IWindowSystem>& system)
    : CMenuBase(String()), windowSystem(menuDefaultWindowSystem(system)) {
    createCoreElement();
}

CPopupMenu::~CPopupMenu() {
    releaseCoreElement();
}

bool CPopupMenu::show(IWindow* window, const CPoint& point) {
    const P<ICoreMenu> core = getCoreMenu();
    auto* popup = cast<ICorePopupMenu>(core.get());
    return popup ? popup->show(window, point) : false;
}

void CPopupMenu::createCoreElement() {
    if (auto* factory = menuFactory<ICorePopupMenuFactory>(windowSystem))
        setCore(P<ICoreMenu>(factory->create(this).get()));
    createChildCores();
}

CWindowMenu::CWindowMenu(const P<IWindowSystem>& system)
    : CMenuBase(String()), windowSystem(menuDefaultWindowSystem(system)) {
    createCoreElement();
}

CWindowMenu::~CWindowMenu() {
    releaseCoreElement();
}

void CWindowMenu::createCoreElement() {
    if (auto* factory = menuFactory<ICoreWindowMenuFactory>(windowSystem))
        setCore(P<ICoreMenu>(factory->create(this).get()));
    createChildCores();
}

}  // namespace zimra::gui
