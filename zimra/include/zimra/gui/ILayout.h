// A layout strategy: a group hands every layout step to it. None is part of the framework; a strategy that
// is supplied arranges the items of the group it is the layout of.
#pragma once

#include "zimra/CPoint.h"
#include "zimra/CRect.h"
#include "zimra/IBase.h"
#include "zimra/gui/LayoutInfo.h"

namespace zimra::gui {

class ILayoutClient;

class ILayout : public virtual IBase {
public:
    // The group, or null when the layout is replaced or the group goes away.
    virtual void setClient(ILayoutClient* client) = 0;
    virtual void invalidate() = 0;
    virtual bool update(bool force) = 0;
    virtual void layoutChildren() = 0;
    // Places the items; the point is the origin of the items' coordinates.
    virtual void place(const CPoint& origin) = 0;
    // Content (inner) form.
    virtual void setLayoutInfo(const LayoutInfo& info) = 0;
    virtual LayoutInfo computeLayoutInfo(int32_t kind) = 0;
    virtual bool needsLayout() = 0;
    virtual void constrain(LayoutInfo& info) = 0;
    // Lays the items out into the rectangle, in content coordinates.
    virtual void apply(const CRect& rect) = 0;
};

}  // namespace zimra::gui
