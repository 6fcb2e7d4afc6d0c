// The layout group every window is, and the nested groups windows hold.
#include "zimra/gui/CLayoutGroup.h"

#include <algorithm>

#include "TextUnits.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace zimra::gui {

CLayoutGroup::CLayoutGroup(ILayoutGroup* parentGroup, const P<ILayout>& layout, const P<IBase>& layoutData)
    : parentGroup(parentGroup), layout(layout), layoutData(layoutData) {
    items.reserve(10);
    if (this->layout)
        this->layout->setClient(this);
}

CLayoutGroup::~CLayoutGroup() {
    if (!disposed) {
        // Releasing the items must not reach back into a half-destroyed subclass: only this class's part runs.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            (*it)->clearParentGroup(this);
        items.clear();
        disposed = true;
    }
    if (layout)
        layout->setClient(nullptr);
}

void CLayoutGroup::setRect(const CRect& rect) {
    position = CPoint(rect.x, rect.y);
    size = CSize(rect.width, rect.height);
}

void CLayoutGroup::invalidateLayout() {
    if (layout) {
        layout->invalidate();
    } else {
        for (size_t i = 0; i < items.size(); ++i)
            P<ILayoutItem>(items[i])->invalidateLayout();
    }
    layoutInfo.widthValid = false;
    layoutInfo.heightValid = false;
}

bool CLayoutGroup::updateLayout(bool force) {
    if (layout)
        return layout->update(force);
    bool changed = false;
    for (size_t i = 0; i < items.size(); ++i)
        changed = P<ILayoutItem>(items[i])->updateLayout(force) || changed;
    return changed;
}

void CLayoutGroup::layoutChildren() {
    if (layout) {
        layout->layoutChildren();
        return;
    }
    for (size_t i = 0; i < items.size(); ++i)
        P<ILayoutItem>(items[i])->layoutChildren();
}

void CLayoutGroup::placeAt(const CPoint& point) {
    position = point;
    size = layoutInfo.size();
    if (layout) {
        layout->place(toChildOrigin(point));
        return;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const P<ILayoutItem> item = items[i];
        item->placeAt(item->getPosition());
    }
}

void CLayoutGroup::setLayoutInfo(const LayoutInfo& info) {
    if (layout)
        layout->setLayoutInfo(toContentInfo(info));
    layoutInfo = info;
}

LayoutInfo CLayoutGroup::computeLayoutInfo(int32_t kind) {
    LayoutInfo info(0, 0, true, true);
    if (layout)
        info = layout->computeLayoutInfo(kind);
    return toOuterInfo(info);
}

bool CLayoutGroup::needsLayout() {
    return layout ? layout->needsLayout() : false;
}

void CLayoutGroup::constrainSize(CSize& value) {
    LayoutInfo info = toContentInfo(LayoutInfo(value.width, value.height, true, true));
    if (layout)
        layout->constrain(info);
    value = toOuterInfo(info).size();
}

void CLayoutGroup::relayout() {
    if (layout) {
        const LayoutInfo content = toContentInfo(LayoutInfo(size.width, size.height, true, true));
        layout->apply(CRect(toChildOrigin(position), content.size()));
        return;
    }
    invalidateLayout();
    setLayoutInfo(LayoutInfo(size.width, size.height, true, true));
    while (updateLayout(false)) {
    }
    placeAt(position);
}

void CLayoutGroup::bringToFront() {
    for (size_t i = 0; i < items.size(); ++i)
        P<ILayoutItem>(items[i])->bringToFront();
}

void CLayoutGroup::detachFromParentGroup() {
    if (parentGroup)
        parentGroup->removeItem(this);
}

void CLayoutGroup::clearParentGroup(ILayoutGroup* group) {
    if (parentGroup == group)
        parentGroup = nullptr;
}

void CLayoutGroup::setLayout(const P<ILayout>& newLayout) {
    if (layout)
        layout->setClient(nullptr);
    layout = newLayout;
    if (layout)
        layout->setClient(this);
}

P<ILayoutGroup> CLayoutGroup::addGroup(const P<ILayout>& groupLayout, const P<IBase>& groupData,
                                       ILayoutItem* successor) {
    auto group = create<CLayoutGroup>(this, groupLayout, groupData);
    insertItem(P<ILayoutItem>(group.get()), successor);
    return P<ILayoutGroup>(group.get());
}

bool CLayoutGroup::dissolveGroup(ILayoutGroup* group, ILayoutGroup* target) {
    const P<ILayoutGroup> keep(group);
    if (!group || !removeItem(group))
        return false;
    ILayoutGroup* into = target ? target : this;
    const int32_t count = group->getItemCount();
    for (int32_t i = 0; i < count; ++i)
        into->insertItem(group->getItem(i), nullptr);
    return true;
}

void CLayoutGroup::insertItem(const P<ILayoutItem>& item, ILayoutItem* successor) {
    if (!item)
        return;
    auto at = items.end();
    if (successor)
        at = std::find_if(items.begin(), items.end(), [&](const P<ILayoutItem>& p) { return p.get() == successor; });
    items.insert(at, item);
    item->setParentGroup(this);
}

bool CLayoutGroup::removeItem(ILayoutItem* item) {
    if (!item)
        return false;
    const P<ILayoutItem> keep(item);
    item->clearParentGroup(this);
    const auto at = std::find_if(items.begin(), items.end(), [&](const P<ILayoutItem>& p) { return p.get() == item; });
    if (at == items.end())
        return false;
    items.erase(at);
    return true;
}

void CLayoutGroup::removeAllItems() {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        (*it)->clearParentGroup(this);
    std::vector<P<ILayoutItem>> released;
    released.swap(items);
}

P<ILayoutItem> CLayoutGroup::findItemImpl(const String& wanted, bool recursive) {
    const std::u16string key = toU16(wanted);
    const std::vector<P<ILayoutItem>> snapshot = items;
    for (const P<ILayoutItem>& item : snapshot) {
        if (toU16(item->getName()) == key)
            return item;
    }
    if (!recursive)
        return nullptr;
    for (const P<ILayoutItem>& item : snapshot) {
        if (auto* group = cast<ILayoutGroup>(item.get())) {
            if (P<ILayoutItem> found = group->findItemImpl(wanted, true))
                return found;
        }
    }
    return nullptr;
}

void CLayoutGroup::dispose() {
    if (disposed)
        return;
    removeAllItems();
    disposed = true;
}

}  // namespace zimra::gui
