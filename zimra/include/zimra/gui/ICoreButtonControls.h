// The core windows of check boxes, select fields (radio buttons) and push buttons, the framework windows that
// own them, and their factories.
#pragma once

#include <vector>

#include "zimra/IValueList.h"
#include "zimra/gui/CallbackList.h"
#include "zimra/gui/ICoreTextControls.h"

namespace zimra::gui {

class ICheckBox : public virtual IWindow {
public:
    virtual bool isChecked() = 0;
    // Told after each click, with the state the click produced.
    virtual void setChecked(bool checked) = 0;
};

class ICoreCheckBox : public virtual ICoreTextDisplay {
public:
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() = 0;
};

// One choice of a group; unselecting the others is the owner's business.
class ISelectField : public virtual IWindow {
public:
    virtual bool isSelected() = 0;
    virtual void setSelected(bool selected) = 0;
};

class ICoreSelectField : public virtual ICoreTextDisplay {
public:
    virtual void setSelected(bool selected) = 0;
    virtual bool isSelected() = 0;
};

class IButton;

class IButtonListener : public virtual IBase {
public:
    virtual void buttonClicked(IButton* button) = 0;
};

class IButton : public virtual IWindow {
public:
    virtual const CallbackNode<IButton>* getClickCallbacks() = 0;
    virtual std::vector<PFrail<IButtonListener>> getButtonListeners() = 0;
};

class ICoreButton : public virtual ICoreTextDisplay {
public:
    virtual void addButtonListener(const P<IButtonListener>& listener) = 0;
    virtual void addButtonListenerFrail(IButtonListener* listener) = 0;
    virtual void removeButtonListener(IButtonListener* listener) = 0;
};

class ICoreCheckBoxFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreCheckBoxFactory";
    virtual P<ICoreCheckBox> create(ICheckBox* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreSelectFieldFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreSelectFieldFactory";
    virtual P<ICoreSelectField> create(ISelectField* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreButtonFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreButtonFactory";
    virtual P<ICoreButton> create(IButton* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
