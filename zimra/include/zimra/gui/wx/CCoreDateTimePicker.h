// Date and time fields over wxDatePickerCtrl and wxTimePickerCtrl.
#pragma once

#include <memory>

#include "zimra/gui/ICoreDateTimePicker.h"
#include "zimra/gui/TListenerList.h"
#include "zimra/gui/wx/CCoreWindow.h"

class wxDateTime;

namespace zimra::gui::wx {

class CCoreDateTimePicker : public CCoreWindow, public virtual ICoreDateTimePicker {
public:
    static wxWindow* createControl(wxWindow* parent, bool dateMode);

    CCoreDateTimePicker(IDateTimePicker* owner, wxWindow* handle, IWindowSystem* windowSystem, bool dateMode);
    ~CCoreDateTimePicker() override;

    void setValue(const DateTimeValue& value) override;
    void getValue(DateTimeValue& value) override;
    // GTK's pickers show the locale's format; the format is kept but not shown.
    void setFormat(const String& format) override { this->format = format; }
    void addListener(IDateTimePickerDateTimeChangeListener* listener) override;
    void addListener(const P<IDateTimePickerDateTimeChangeListener>& listener) override;
    void removeListener(IDateTimePickerDateTimeChangeListener* listener) override;
    LayoutInfo computeSize(int32_t kind) override;
    CSize windowSizeForClientSize(const CSize& size) override;

    bool isDateMode() const { return dateMode; }
    String getFormat() const { return format; }
    // The value of a wx date in this field's mode.
    DateTimeValue toValue(const wxDateTime& date) const;

private:
    void changed(const wxDateTime& date);

    IDateTimePicker* picker;  // not counted
    bool dateMode;
    String format;
    TListenerList<IDateTimePickerDateTimeChangeListener> listeners;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreDateTimePickerFactory : public CObject, public virtual ICoreDateTimePickerFactory {
public:
    explicit CCoreDateTimePickerFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreDateTimePicker> create(IDateTimePicker* owner, IValueList* properties, bool noProperties,
                                  bool dateMode) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
