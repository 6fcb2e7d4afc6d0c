// Anything with a name, a place, a size and layout information that a layout can place.
#pragma once

#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/CRect.h"
#include "zimra/CSize.h"
#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/gui/LayoutInfo.h"

namespace zimra::gui {

class ILayoutGroup;

class ILayoutItem : public virtual IBase {
public:
    virtual void setName(const String& name) = 0;
    virtual String getName() = 0;
    virtual void setPosition(const CPoint& position) = 0;
    virtual CPoint getPosition() = 0;
    virtual void setSize(const CSize& size) = 0;
    virtual CSize getSize() = 0;
    virtual void setRect(const CRect& rect) = 0;
    virtual CRect getRect() = 0;
    virtual void invalidateLayout() = 0;
    // True when something changed and another pass is needed.
    virtual bool updateLayout(bool force) = 0;
    virtual void layoutChildren() = 0;
    // Moves the item to the point with the size its layout information holds.
    virtual void placeAt(const CPoint& position) = 0;
    virtual void setLayoutInfo(const LayoutInfo& info) = 0;
    virtual LayoutInfo getLayoutInfo() = 0;
    // Kinds 0, 1 and 2 mean what the layout in use says (minimum, preferred, maximum for most).
    virtual LayoutInfo computeLayoutInfo(int32_t kind) = 0;
    virtual bool needsLayout() = 0;
    virtual void constrainSize(CSize& size) = 0;
    // Lays the item's contents out again into its current rectangle.
    virtual void relayout() = 0;
    virtual void bringToFront() = 0;
    virtual void setLayoutData(const P<IBase>& data) = 0;
    virtual P<IBase> getLayoutData() = 0;
    virtual P<ILayoutGroup> getParentGroup() = 0;
    virtual void detachFromParentGroup() = 0;
    // Kept by the group that holds the item; the pointer holds no reference.
    virtual void setParentGroup(ILayoutGroup* group) = 0;
    virtual void clearParentGroup(ILayoutGroup* group) = 0;
};

}  // namespace zimra::gui
