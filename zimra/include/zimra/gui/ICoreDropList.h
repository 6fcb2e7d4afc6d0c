// The core window of a drop-down list of texts: the owning drop list keeps the items, the core window shows their
// texts by index and tells the owner which one the user chose and the listeners what the user typed.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/IValueList.h"
#include "zimra/gui/ICoreTextControls.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

class IDropListItem : public virtual IBase {
public:
    virtual String getText() = 0;
};

class IDropList;

class IDropListTextChangeListener : public virtual IBase {
public:
    // The user changed the text of an editable drop list.
    virtual void textChanged(IDropList* list) = 0;
};

// What the core window asks of the framework window that owns the items.
class IDropList : public virtual IWindow {
public:
    static constexpr int32_t kEditable = 0;
    static constexpr int32_t kSelectionOnly = 1;

    virtual int32_t getListItemCount() = 0;
    virtual P<IDropListItem> getListItem(int32_t index) = 0;
    virtual int32_t getListItemIndex(IDropListItem* item) = 0;
    virtual int32_t getSelectedIndex() = 0;
    // The index the control shows as chosen; -1 for none.
    virtual void selectionChanged(int32_t index) = 0;
    virtual std::vector<PFrail<IDropListTextChangeListener>> getTextChangeListeners() = 0;
    // kEditable or kSelectionOnly, read once; any other value gives a selection list.
    virtual int32_t getMode() = 0;
};

// The owner changes its list first and then tells the core window, one notification per change.
class ICoreDropList : public virtual ICoreTextDisplay {
public:
    virtual void itemInserted(int32_t index, IDropListItem* item) = 0;
    virtual void itemRemoved(IDropListItem* item, int32_t index) = 0;
    virtual void allItemsRemoved() = 0;
    virtual int32_t getItemIndex(IDropListItem* item) = 0;
    // The owner is told the index the control took (-1 for an index it has no item at).
    virtual void setSelectedIndex(int32_t index) = 0;
    // The item's text changed; a chosen item stays chosen.
    virtual void itemChanged(IDropListItem* item) = 0;
    virtual void addTextChangeListenerFrail(IDropListTextChangeListener* listener) = 0;
    virtual void addTextChangeListener(const P<IDropListTextChangeListener>& listener) = 0;
    virtual void removeTextChangeListener(IDropListTextChangeListener* listener) = 0;
};

class ICoreDropListFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreDropListFactory";
    virtual P<ICoreDropList> create(IDropList* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
