// The core window of a date or time field: one picker edits either a date or a time of day, chosen when it is
// made.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "zimra/IValueList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

// A date field uses the first three fields, a time field the next four; the others stay 0. Months and days
// count from 1.
struct DateTimeValue {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t millisecond = 0;
    bool operator==(const DateTimeValue&) const = default;
};

class IDateTimePicker;

class IDateTimePickerDateTimeChangeListener : public virtual IBase {
public:
    // isDate is 1 for a date field, 0 for a time field.
    virtual void dateTimeChanged(IDateTimePicker* picker, int32_t isDate, const DateTimeValue* value) = 0;
};

// One change callback of the owning picker; the next node is read before each call.
struct DateTimeCallbackNode {
    std::function<void(IDateTimePicker*, const DateTimeValue&)> function;
    const DateTimeCallbackNode* next = nullptr;
};

class IDateTimePicker : public virtual IWindow {
public:
    // Read once when the core window is made.
    virtual std::vector<PFrail<IDateTimePickerDateTimeChangeListener>> getDateTimeChangeListeners() = 0;
    virtual const DateTimeCallbackNode* getChangeCallbacks() = 0;
};

class ICoreDateTimePicker : public virtual ICoreWindow {
public:
    // A time field keeps today's date. A value the field cannot show changes nothing.
    virtual void setValue(const DateTimeValue& value) = 0;
    // All 0 when the field has no valid value.
    virtual void getValue(DateTimeValue& value) = 0;
    virtual void setFormat(const String& format) = 0;
    virtual void addListener(IDateTimePickerDateTimeChangeListener* listener) = 0;
    virtual void addListener(const P<IDateTimePickerDateTimeChangeListener>& listener) = 0;
    virtual void removeListener(IDateTimePickerDateTimeChangeListener* listener) = 0;
};

class ICoreDateTimePickerFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreDateTimePickerFactory";
    virtual P<ICoreDateTimePicker> create(IDateTimePicker* owner, IValueList* properties, bool noProperties,
                                          bool dateMode) = 0;
};

}  // namespace zimra::gui
