// Labels and edit boxes over wxStaticText and wxTextCtrl.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "zimra/gui/ICoreTextControls.h"
#include "zimra/gui/TListenerList.h"
#include "zimra/gui/wx/CCoreWindow.h"

namespace zimra::gui::wx {

class CCoreTextField : public CCoreWindow, public virtual ICoreTextField {
public:
    CCoreTextField(ITextField* owner, wxWindow* handle, IWindowSystem* windowSystem);
    // Ampersands are text, not mnemonic marks.
    void setText(const String& text) override;
    String getText() override;
    void setAlignment(int32_t alignment) override;
    int32_t getAlignment() override { return alignment; }
    LayoutInfo computeSize(int32_t kind) override;

protected:
    // Text extent in the window's font, its height the font's line height.
    CSize textExtent(const String& text);

private:
    int32_t alignment = 0;
};

class CCoreTextArea : public CCoreTextField, public virtual ICoreTextArea {
public:
    CCoreTextArea(ITextField* owner, wxWindow* handle, IWindowSystem* windowSystem);
    void setText(const String& text) override;
    String getText() override { return text; }
    LayoutInfo computeSize(int32_t kind) override;
    void clearSizeHintFlags() override;
    bool reviseSizeHint() override;

    // Lines of `text` broken at spaces, tabs and line ends so that no line is wider than `width` unless it
    // is one word; CR LF is one line end. A width of 0 or less, or no text, is one line.
    static int32_t countWrappedLines(std::u16string_view text, int32_t width,
                                     const std::function<int32_t(std::u16string_view)>& measure);

protected:
    void handleGeometryChanged() override;

private:
    void rewrap();

    String text;
    std::array<bool, 3> computed{};
    std::array<LayoutInfo, 3> hints{};
    int32_t cachedWidth = -1;
};

class CCoreEditField : public CCoreWindow, public virtual ICoreEditField {
public:
    CCoreEditField(IEditField* owner, wxWindow* handle, IWindowSystem* windowSystem, bool password);
    ~CCoreEditField() override;

    void setText(const String& text) override;
    String getText() override;
    void setReadOnly(bool readOnly) override;
    void addTextChangeListener(IEditFieldTextChangeListener* listener) override;
    void addTextChangeListener(const P<IEditFieldTextChangeListener>& listener) override;
    void removeTextChangeListener(IEditFieldTextChangeListener* listener) override;
    void paste() override;
    void setPasswordChar(char16_t character) override;
    char16_t getPasswordChar() const { return passwordChar; }
    CSize windowSizeForClientSize(const CSize& size) override;
    LayoutInfo computeSize(int32_t kind) override;

protected:
    IEditField* getEditOwner() const { return editOwner; }

private:
    void textChangedByControl();

    IEditField* editOwner;  // not counted: it holds us
    TListenerList<IEditFieldTextChangeListener> listeners;
    bool password;
    char16_t passwordChar = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreEditArea : public CCoreEditField, public virtual ICoreEditArea {
public:
    CCoreEditArea(IEditField* owner, wxWindow* handle, IWindowSystem* windowSystem);
    void setText(const String& text) override;
    String getText() override;
};

class CCoreTextFieldFactory : public CObject, public virtual ICoreTextFieldFactory {
public:
    explicit CCoreTextFieldFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreTextField> create(ITextField* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

class CCoreTextAreaFactory : public CObject, public virtual ICoreTextAreaFactory {
public:
    explicit CCoreTextAreaFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreTextArea> create(ITextField* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

class CCoreEditFieldFactory : public CObject, public virtual ICoreEditFieldFactory {
public:
    explicit CCoreEditFieldFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreEditField> create(IEditField* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

class CCoreEditAreaFactory : public CObject, public virtual ICoreEditAreaFactory {
public:
    explicit CCoreEditAreaFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreEditArea> create(IEditField* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
