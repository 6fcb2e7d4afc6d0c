// Framework windows that own the controls under test: each keeps the state its core window asks for, makes its
// core window through the window system's factory, and writes what it is told into a shared log.
#pragma once

#include <string>
#include <vector>

#include "../windows/WindowTestSupport.h"
#include "zimra/Cast.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/ICoreButtonControls.h"
#include "zimra/gui/ICoreRangeControls.h"
#include "zimra/gui/ICoreTextControls.h"

namespace zimra::gui::test {

using Log = std::vector<std::string>;

inline std::string toUtf8(const String& text) {
    const String utf8 = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<size_t>(utf8->getByteLength()));
}

// A framework window whose core window comes from the factory registered under Factory::kName.
template <class Factory, class Self>
class TControlWindow : public CWindow {
public:
    TControlWindow(const char* name, Log* log, const IValueList* values = nullptr)
        : CWindow(values, nullptr), log(log) {
        setName(String(name));
    }
    ~TControlWindow() override { dispose(); }

    template <class Core>
    P<Core> core() {
        const P<ICoreWindow> window = getCoreWindow();
        return P<Core>(dynamic_cast<Core*>(window.get()));
    }

protected:
    void createCoreWindow() override {
        const P<IBase> found = getInheritedWindowSystem()->getCoreWindowFactory(String(Factory::kName));
        auto* factory = dynamic_cast<Factory*>(found.get());
        setCoreWindow(P<ICoreWindow>(factory->create(static_cast<Self*>(this), getProperties().get(), false).get()));
        getCoreWindow()->setRect(CLayoutGroup::getRect());
    }
    void note(const std::string& what) {
        if (log)
            log->push_back(what);
    }
    Log* log;
};

class CTestTextField : public TControlWindow<ICoreTextFieldFactory, CTestTextField>, public virtual ITextField {
public:
    using TControlWindow::TControlWindow;
    int32_t getAlignment() override { return alignment; }
    int32_t alignment = 0;
};

class CTestTextArea : public TControlWindow<ICoreTextAreaFactory, CTestTextArea>, public virtual ITextField {
public:
    using TControlWindow::TControlWindow;
    int32_t getAlignment() override { return 0; }
};

template <class Factory, class Self>
class TTestEdit : public TControlWindow<Factory, Self>, public virtual IEditField {
public:
    using TControlWindow<Factory, Self>::TControlWindow;
    bool isReadOnly() override { return readOnly; }
    char16_t getPasswordChar() override { return passwordChar; }
    std::vector<PFrail<IEditFieldTextChangeListener>> getTextChangeListeners() override { return listeners; }
    bool readOnly = false;
    char16_t passwordChar = 0;
    std::vector<PFrail<IEditFieldTextChangeListener>> listeners;
};

class CTestEditField : public TTestEdit<ICoreEditFieldFactory, CTestEditField> {
public:
    using TTestEdit::TTestEdit;
};

class CTestEditArea : public TTestEdit<ICoreEditAreaFactory, CTestEditArea> {
public:
    using TTestEdit::TTestEdit;
};

class CTestCheckBox : public TControlWindow<ICoreCheckBoxFactory, CTestCheckBox>, public virtual ICheckBox {
public:
    using TControlWindow::TControlWindow;
    bool isChecked() override { return checked; }
    void setChecked(bool value) override {
        checked = value;
        note(std::string("checked ") + (value ? "true" : "false"));
    }
    bool checked = false;
};

class CTestSelectField : public TControlWindow<ICoreSelectFieldFactory, CTestSelectField>,
                         public virtual ISelectField {
public:
    using TControlWindow::TControlWindow;
    bool isSelected() override { return selected; }
    void setSelected(bool value) override {
        selected = value;
        note(toUtf8(getName()) + " selected " + (value ? "true" : "false"));
    }
    bool selected = false;
};

class CTestButton : public TControlWindow<ICoreButtonFactory, CTestButton>, public virtual IButton {
public:
    CTestButton(const char* name, Log* log) : TControlWindow(name, log) {
        callback.function = [this](IButton*) { note("click callback"); };
    }
    const CallbackNode<IButton>* getClickCallbacks() override { return &callback; }
    std::vector<PFrail<IButtonListener>> getButtonListeners() override { return listeners; }
    std::vector<PFrail<IButtonListener>> listeners;
    CallbackNode<IButton> callback;
};

class CTestSliderBar : public TControlWindow<ICoreSliderBarFactory, CTestSliderBar>, public virtual ISliderBar {
public:
    CTestSliderBar(const char* name, Log* log) : TControlWindow(name, log) {
        callback.function = [this](ISliderBar*) { note("slider callback"); };
    }
    int32_t getOrientation() override { return 0; }
    double getLineFactor() override { return 1.5; }
    double getValue() override { return value; }
    void setValue(double v) override {
        value = v;
        note("slider value " + std::to_string(v));
    }
    double getMaximum() override { return maximum; }
    double getStep() override { return step; }
    double getTickSpacing() override { return 10; }
    const CallbackNode<ISliderBar>* getChangeCallbacks() override { return &callback; }
    double value = 0;
    double maximum = 100;
    double step = 1;
    CallbackNode<ISliderBar> callback;
};

class CTestProgressBar : public TControlWindow<ICoreProgressBarFactory, CTestProgressBar>,
                         public virtual IProgressBar {
public:
    using TControlWindow::TControlWindow;
    double getHeightInLines() override { return 1.5; }
    double getValue() override { return 25; }
    double getMaximum() override { return 100; }
};

// Records the notifications of edit boxes and buttons.
class CControlEventLog : public CObject,
                         public virtual IEditFieldTextChangeListener,
                         public virtual IButtonListener {
public:
    CControlEventLog(Log& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void textChanged(IEditField* field) override { log.push_back(tag + " text " + toUtf8(field->getName())); }
    void buttonClicked(IButton* button) override { log.push_back(tag + " clicked " + toUtf8(button->getName())); }

private:
    Log& log;
    std::string tag;
};

}  // namespace zimra::gui::test
