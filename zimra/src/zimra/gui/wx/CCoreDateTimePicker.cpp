// Date and time fields over wxDatePickerCtrl and wxTimePickerCtrl.
#include "zimra/gui/wx/CCoreDateTimePicker.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/settings.h>
#include <wx/timectrl.h>

#include <algorithm>

#include "ControlSupport.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {

namespace {

bool isShowableDate(const DateTimeValue& value) {
    return value.year >= 1 && value.year <= 9999 && value.month >= 1 && value.month <= 12 && value.day >= 1 &&
           value.day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(value.month - 1), value.year);
}

bool isShowableTime(const DateTimeValue& value) {
    return value.hour >= 0 && value.hour < 24 && value.minute >= 0 && value.minute < 60 && value.second >= 0 &&
           value.second < 60 && value.millisecond >= 0 && value.millisecond < 1000;
}

}  // namespace

wxWindow* CCoreDateTimePicker::createControl(wxWindow* parent, bool dateMode) {
    if (dateMode)
        return new wxDatePickerCtrl(parent, wxID_ANY, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                    wxDP_DEFAULT | wxDP_SHOWCENTURY);
    return new wxTimePickerCtrl(parent, wxID_ANY);
}

CCoreDateTimePicker::CCoreDateTimePicker(IDateTimePicker* owner, wxWindow* handle, IWindowSystem* windowSystem,
                                         bool dateMode)
    : CCoreWindow(owner, handle, true, windowSystem), picker(owner), dateMode(dateMode), format(String("")) {
    if (owner)
        for (const auto& entry : owner->getDateTimeChangeListeners())
            listeners.add(entry.get(), entry.isOwning());
    if (dateMode)
        bindWhileAlive<wxDateEvent>(handle, wxEVT_DATE_CHANGED, alive,
                                    [this](wxDateEvent& event) { changed(event.GetDate()); });
    else
        bindWhileAlive<wxDateEvent>(handle, wxEVT_TIME_CHANGED, alive,
                                    [this](wxDateEvent& event) { changed(event.GetDate()); });
}

CCoreDateTimePicker::~CCoreDateTimePicker() {
    *alive = false;
}

DateTimeValue CCoreDateTimePicker::toValue(const wxDateTime& date) const {
    DateTimeValue value;
    if (!date.IsValid())
        return value;
    if (dateMode) {
        value.year = date.GetYear();
        value.month = static_cast<int32_t>(date.GetMonth()) + 1;
        value.day = date.GetDay();
    } else {
        value.hour = date.GetHour();
        value.minute = date.GetMinute();
        value.second = date.GetSecond();
        value.millisecond = date.GetMillisecond();
    }
    return value;
}

void CCoreDateTimePicker::setValue(const DateTimeValue& value) {
    wxWindow* handle = getNativeWindow();
    if (!handle)
        return;
    if (dateMode) {
        if (!isShowableDate(value))
            return;
        if (auto* date = dynamic_cast<wxDatePickerCtrl*>(handle))
            date->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(value.day),
                                      static_cast<wxDateTime::Month>(value.month - 1), value.year));
    } else {
        if (!isShowableTime(value))
            return;
        if (auto* time = dynamic_cast<wxTimePickerCtrl*>(handle)) {
            wxDateTime now = wxDateTime::Now();
            now.SetHour(static_cast<wxDateTime::wxDateTime_t>(value.hour));
            now.SetMinute(static_cast<wxDateTime::wxDateTime_t>(value.minute));
            now.SetSecond(static_cast<wxDateTime::wxDateTime_t>(value.second));
            now.SetMillisecond(static_cast<wxDateTime::wxDateTime_t>(value.millisecond));
            time->SetValue(now);
        }
    }
}

void CCoreDateTimePicker::getValue(DateTimeValue& value) {
    value = DateTimeValue();
    wxWindow* handle = getNativeWindow();
    if (auto* date = dynamic_cast<wxDatePickerCtrl*>(handle))
        value = toValue(date->GetValue());
    else if (auto* time = dynamic_cast<wxTimePickerCtrl*>(handle))
        value = toValue(time->GetValue());
}

void CCoreDateTimePicker::changed(const wxDateTime& date) {
    const DateTimeValue value = toValue(date);
    const int32_t isDate = dateMode ? 1 : 0;
    listeners.notify([this, isDate, &value](IDateTimePickerDateTimeChangeListener& listener) {
        listener.dateTimeChanged(picker, isDate, &value);
    });
    for (const DateTimeCallbackNode* node = picker ? picker->getChangeCallbacks() : nullptr; node;) {
        const DateTimeCallbackNode* next = node->next;
        if (node->function)
            node->function(picker, value);
        node = next;
    }
}

void CCoreDateTimePicker::addListener(IDateTimePickerDateTimeChangeListener* listener) {
    listeners.add(listener, false);
}

void CCoreDateTimePicker::addListener(const P<IDateTimePickerDateTimeChangeListener>& listener) {
    listeners.add(listener.get(), true);
}

void CCoreDateTimePicker::removeListener(IDateTimePickerDateTimeChangeListener* listener) {
    listeners.remove(listener);
}

// The field's border and its button beside the text, at least what GTK asks for.
CSize CCoreDateTimePicker::windowSizeForClientSize(const CSize& size) {
    const int edgeX = std::max(wxSystemSettings::GetMetric(wxSYS_EDGE_X), 0);
    const int edgeY = std::max(wxSystemSettings::GetMetric(wxSYS_EDGE_Y), 0);
    CSize result(size.width + 2 * edgeX + 24, size.height + 2 * edgeY + 6);
    if (wxWindow* control = getNativeWindow()) {
        const wxSize best = control->GetBestSize();
        result = CSize(std::max(result.width, best.x), std::max(result.height, best.y));
    }
    return result;
}

LayoutInfo CCoreDateTimePicker::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const CSize size = windowSizeForClientSize(measureText(String("HL.02.01.1971"), P<IFont>()));
    return LayoutInfo(size.width, size.height, true, true);
}

P<ICoreDateTimePicker> CCoreDateTimePickerFactory::create(IDateTimePicker* owner, IValueList*, bool, bool dateMode) {
    wxWindow* parent = controlParentOf(owner);
    wxWindow* control = CCoreDateTimePicker::createControl(parent, dateMode);
    control->Show(owner->isVisible());
    return P<ICoreDateTimePicker>(zimra::create<CCoreDateTimePicker>(owner, control, windowSystem, dateMode).get());
}

}  // namespace zimra::gui::wx
