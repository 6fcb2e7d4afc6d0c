// The layout group every window is, and the nested groups windows hold: items in order, a layout strategy
// that arranges them, or none (then items keep what they were given and layout steps pass through).
#pragma once

#include <vector>

#include "zimra/CObject.h"
#include "zimra/gui/ILayoutClient.h"
#include "zimra/gui/ILayoutGroup.h"

namespace zimra::gui {

class CLayoutGroup : public CObject, public virtual ILayoutGroup, public virtual ILayoutClient {
public:
    CLayoutGroup(ILayoutGroup* parentGroup, const P<ILayout>& layout, const P<IBase>& layoutData);
    ~CLayoutGroup() override;
    CLayoutGroup(const CLayoutGroup&) = delete;
    CLayoutGroup& operator=(const CLayoutGroup&) = delete;

    void setName(const String& name) override { this->name = name; }
    String getName() override { return name; }
    void setPosition(const CPoint& position) override { this->position = position; }
    CPoint getPosition() override { return position; }
    void setSize(const CSize& size) override { this->size = size; }
    CSize getSize() override { return size; }
    void setRect(const CRect& rect) override;
    CRect getRect() override { return CRect(position, size); }
    void invalidateLayout() override;
    bool updateLayout(bool force) override;
    void layoutChildren() override;
    void placeAt(const CPoint& position) override;
    void setLayoutInfo(const LayoutInfo& info) override;
    LayoutInfo getLayoutInfo() override { return layoutInfo; }
    LayoutInfo computeLayoutInfo(int32_t kind) override;
    bool needsLayout() override;
    void constrainSize(CSize& size) override;
    void relayout() override;
    void bringToFront() override;
    void setLayoutData(const P<IBase>& data) override { layoutData = data; }
    P<IBase> getLayoutData() override { return layoutData; }
    P<ILayoutGroup> getParentGroup() override { return P<ILayoutGroup>(parentGroup); }
    void detachFromParentGroup() override;
    void setParentGroup(ILayoutGroup* group) override { parentGroup = group; }
    void clearParentGroup(ILayoutGroup* group) override;

    void setLayout(const P<ILayout>& layout) override;
    P<ILayout> getLayout() override { return layout; }
    P<ILayoutGroup> addGroup(const P<ILayout>& layout, const P<IBase>& layoutData, ILayoutItem* successor) override;
    bool dissolveGroup(ILayoutGroup* group, ILayoutGroup* target) override;
    void insertItem(const P<ILayoutItem>& item, ILayoutItem* successor) override;
    bool removeItem(ILayoutItem* item) override;
    void removeAllItems() override;
    int32_t getItemCount() override { return static_cast<int32_t>(items.size()); }
    P<ILayoutItem> getItem(int32_t index) override { return items.at(static_cast<size_t>(index)); }
    P<ILayoutItem> findItem(const String& name, bool recursive) override { return findItemImpl(name, recursive); }
    P<ILayoutItem> findItemImpl(const String& name, bool recursive) override;

    // Windows convert between their outer size and their content, and place children in their own
    // coordinates; a plain group changes nothing.
    virtual LayoutInfo toContentInfo(const LayoutInfo& info) { return info; }
    virtual LayoutInfo toOuterInfo(const LayoutInfo& info) { return info; }
    virtual CPoint toChildOrigin(const CPoint& point) { return point; }
    // Lets go of the items, once.
    virtual void dispose();

protected:
    bool isGroupDisposed() const { return disposed; }

private:
    String name;
    CPoint position;
    CSize size;
    LayoutInfo layoutInfo;
    ILayoutGroup* parentGroup = nullptr;
    P<ILayout> layout;
    P<IBase> layoutData;
    std::vector<P<ILayoutItem>> items;
    bool disposed = false;
};

}  // namespace zimra::gui
