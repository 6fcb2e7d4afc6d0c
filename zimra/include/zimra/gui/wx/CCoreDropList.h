// Drop lists over wxComboBox (editable) and wxChoice (selection only).
#pragma once

#include <memory>

#include "zimra/gui/ICoreDropList.h"
#include "zimra/gui/TListenerList.h"
#include "zimra/gui/wx/CCoreWindow.h"

class wxItemContainer;

namespace zimra::gui::wx {

// The control holds the items' texts, the owner the items; they match by index.
class CCoreDropList : public CCoreWindow, public virtual ICoreDropList {
public:
    // The control for a mode of the owner.
    static wxWindow* createControl(wxWindow* parent, int32_t mode);

    CCoreDropList(IDropList* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreDropList() override;

    void itemInserted(int32_t index, IDropListItem* item) override;
    void itemRemoved(IDropListItem* item, int32_t index) override;
    void allItemsRemoved() override;
    int32_t getItemIndex(IDropListItem* item) override;
    void setSelectedIndex(int32_t index) override;
    void itemChanged(IDropListItem* item) override;
    void addTextChangeListenerFrail(IDropListTextChangeListener* listener) override;
    void addTextChangeListener(const P<IDropListTextChangeListener>& listener) override;
    void removeTextChangeListener(IDropListTextChangeListener* listener) override;
    void setText(const String& text) override;
    String getText() override;
    LayoutInfo computeSize(int32_t kind) override;
    CSize windowSizeForClientSize(const CSize& size) override;
    // The layout sees the rectangle it asked for, also where GTK keeps the field taller.
    void setPosition(const CPoint& position) override;
    void setSize(const CSize& size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;

    // The index the control shows as chosen, -1 for none.
    int32_t getSelection();
    bool isEditable() const { return editable; }

private:
    wxItemContainer* items();
    void selectQuietly(int32_t index);
    void chosen();
    void typed();

    IDropList* listOwner;  // not counted
    bool editable = false;
    bool quiet = false;
    CRect requestedRect;
    TListenerList<IDropListTextChangeListener> textChangeListeners;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreDropListFactory : public CObject, public virtual ICoreDropListFactory {
public:
    explicit CCoreDropListFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreDropList> create(IDropList* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
