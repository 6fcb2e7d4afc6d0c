// A layout item that holds an ordered list of items and may hand their arranging to a layout.
#pragma once

#include <cstdint>

#include "zimra/gui/ILayout.h"
#include "zimra/gui/ILayoutItem.h"

namespace zimra::gui {

class ILayoutGroup : public virtual ILayoutItem {
public:
    virtual void setLayout(const P<ILayout>& layout) = 0;
    virtual P<ILayout> getLayout() = 0;
    // A new nested group, inserted before the successor (at the end when null or not found).
    virtual P<ILayoutGroup> addGroup(const P<ILayout>& layout, const P<IBase>& layoutData, ILayoutItem* successor) = 0;
    // Moves the sub-group's items to the target (this group when null) and drops the sub-group.
    virtual bool dissolveGroup(ILayoutGroup* group, ILayoutGroup* target) = 0;
    virtual void insertItem(const P<ILayoutItem>& item, ILayoutItem* successor) = 0;
    virtual bool removeItem(ILayoutItem* item) = 0;
    virtual void removeAllItems() = 0;
    virtual int32_t getItemCount() = 0;
    virtual P<ILayoutItem> getItem(int32_t index) = 0;
    // The first item of that name; with `recursive`, then the first in nested groups (one level at a time).
    virtual P<ILayoutItem> findItem(const String& name, bool recursive) = 0;
    virtual P<ILayoutItem> findItemImpl(const String& name, bool recursive) = 0;
};

}  // namespace zimra::gui
