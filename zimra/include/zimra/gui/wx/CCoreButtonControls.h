// Check boxes, select fields and push buttons over wxCheckBox, wxRadioButton and wxButton.
#pragma once

#include <memory>

#include <wx/weakref.h>
#include <wx/window.h>

#include "zimra/gui/ICoreButtonControls.h"
#include "zimra/gui/TListenerList.h"
#include "zimra/gui/wx/CCoreWindow.h"

namespace zimra::gui::wx {

// The owner is not counted: it holds its core window, and a counted back pointer would keep both alive.
class CCoreCheckBox : public CCoreWindow, public virtual ICoreCheckBox {
public:
    CCoreCheckBox(ICheckBox* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreCheckBox() override;
    void setChecked(bool checked) override;
    bool isChecked() override;
    CSize windowSizeForClientSize(const CSize& size) override;
    LayoutInfo computeSize(int32_t kind) override;

private:
    void clicked();

    ICheckBox* checkOwner;
    bool cachedState = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// A single radio button; the control never changes its own mark. GTK cannot clear a radio button, so each one
// has a hidden partner in its group that takes the mark away.
class CCoreSelectField : public CCoreWindow, public virtual ICoreSelectField {
public:
    CCoreSelectField(ISelectField* owner, wxWindow* handle, wxWindow* partner, IWindowSystem* windowSystem);
    ~CCoreSelectField() override;
    void setSelected(bool selected) override;
    bool isSelected() override;
    CSize windowSizeForClientSize(const CSize& size) override;
    LayoutInfo computeSize(int32_t kind) override;

private:
    void clicked();

    ISelectField* selectOwner;
    wxWeakRef<wxWindow> partner;
    bool cachedState = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Ampersands in the text are shown as they are, not as mnemonic marks.
class CCoreButton : public CCoreWindow, public virtual ICoreButton {
public:
    CCoreButton(IButton* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreButton() override;
    void addButtonListener(const P<IButtonListener>& listener) override;
    void addButtonListenerFrail(IButtonListener* listener) override;
    void removeButtonListener(IButtonListener* listener) override;
    void setText(const String& text) override;
    String getText() override;
    CSize windowSizeForClientSize(const CSize& size) override;
    LayoutInfo computeSize(int32_t kind) override;

    // What a click does: the listeners, newest first, then the owner's click callbacks.
    void clicked();

private:
    IButton* buttonOwner;
    TListenerList<IButtonListener> listeners;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreCheckBoxFactory : public CObject, public virtual ICoreCheckBoxFactory {
public:
    explicit CCoreCheckBoxFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreCheckBox> create(ICheckBox* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

class CCoreSelectFieldFactory : public CObject, public virtual ICoreSelectFieldFactory {
public:
    explicit CCoreSelectFieldFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreSelectField> create(ISelectField* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

class CCoreButtonFactory : public CObject, public virtual ICoreButtonFactory {
public:
    explicit CCoreButtonFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreButton> create(IButton* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
