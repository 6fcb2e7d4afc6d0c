// The core windows of labels and edit boxes, the framework windows that own them, and their factories.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/IValueList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

// Marks a core window that shows a text.
class ICoreTextDisplay : public virtual ICoreWindow {};

// Alignment kinds: 1 centre, 2 right, anything else left.
class ICoreTextField : public virtual ICoreTextDisplay {
public:
    virtual void setAlignment(int32_t alignment) = 0;
    virtual int32_t getAlignment() = 0;
};

// A label that wraps its words; its height follows the width the layout gives it.
class ICoreTextArea : public virtual ICoreTextField {};

class IEditField;

class IEditFieldTextChangeListener : public virtual IBase {
public:
    virtual void textChanged(IEditField* field) = 0;
};

class ICoreEditField : public virtual ICoreTextDisplay {
public:
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void addTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    virtual void addTextChangeListener(const P<IEditFieldTextChangeListener>& listener) = 0;
    virtual void removeTextChangeListener(IEditFieldTextChangeListener* listener) = 0;
    virtual void paste() = 0;
    // Only a box made with the "password" property masks; 0 never switches masking off.
    virtual void setPasswordChar(char16_t character) = 0;
};

// A multi-line edit box: the framework's line end is LF.
class ICoreEditArea : public virtual ICoreEditField {};

// What the core windows ask of the framework windows that own them.
class ITextField : public virtual IWindow {
public:
    virtual int32_t getAlignment() = 0;
};

class IEditField : public virtual IWindow {
public:
    virtual bool isReadOnly() = 0;
    virtual char16_t getPasswordChar() = 0;
    virtual std::vector<PFrail<IEditFieldTextChangeListener>> getTextChangeListeners() = 0;
};

class ICoreTextFieldFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreTextFieldFactory";
    virtual P<ICoreTextField> create(ITextField* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreTextAreaFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreTextAreaFactory";
    virtual P<ICoreTextArea> create(ITextField* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreEditFieldFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreEditFieldFactory";
    // A true "password" property masks the input.
    virtual P<ICoreEditField> create(IEditField* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreEditAreaFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreEditAreaFactory";
    virtual P<ICoreEditArea> create(IEditField* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
