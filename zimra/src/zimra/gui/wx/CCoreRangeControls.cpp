// Sliders and progress bars over wxSlider and wxGauge.
#include "zimra/gui/wx/CCoreRangeControls.h"

#include <wx/gauge.h>
#include <wx/slider.h>

#include <algorithm>
#include <cmath>

#include "ControlSupport.h"
#include "zimra/Create.h"

namespace zimra::gui::wx {

namespace {

// Half up, then toward zero.
int32_t roundHalf(double x) {
    return static_cast<int32_t>(x + 0.5);
}

}  // namespace

CCoreSliderBar::CCoreSliderBar(ISliderBar* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem), sliderOwner(owner) {
    if (owner) {
        orientation = owner->getOrientation();
        lineFactor = owner->getLineFactor();
        value = owner->getValue();
        maximum = owner->getMaximum();
        step = owner->getStep();
        tickSpacing = owner->getTickSpacing();
    }
    updateTrackbar();
    auto moved = [this](wxCommandEvent&) {
        if (auto* slider = dynamic_cast<wxSlider*>(getNativeWindow()))
            thumbMoved(slider->GetValue());
    };
    bindWhileAlive<wxCommandEvent>(handle, wxEVT_SLIDER, alive, moved);
}

CCoreSliderBar::~CCoreSliderBar() {
    *alive = false;
}

void CCoreSliderBar::setOrientation(int32_t newOrientation) {
    if (newOrientation == orientation)
        return;
    orientation = newOrientation;
    wxWindow* window = getNativeWindow();
    if (!window)
        return;
    long style = window->GetWindowStyleFlag() & ~(wxSL_VERTICAL | wxSL_HORIZONTAL);
    window->SetWindowStyleFlag(style | (orientation == 1 ? wxSL_VERTICAL : wxSL_HORIZONTAL));
    window->Refresh();
}

void CCoreSliderBar::setValue(double newValue) {
    if (newValue == value)
        return;
    value = newValue;
    updateTrackbar();
}

void CCoreSliderBar::setMaximum(double newMaximum) {
    maximum = newMaximum;
    updateTrackbar();
}

void CCoreSliderBar::setStep(double newStep) {
    step = newStep;
    updateTrackbar();
}

void CCoreSliderBar::setTickSpacing(double spacing) {
    tickSpacing = spacing;
    updateTrackbar();
}

void CCoreSliderBar::updateTrackbar() {
    positionCount = step <= 0 ? 0x7FFF : roundHalf(maximum / step);
    position = 0;
    if (value != 0 && maximum != 0)
        position = std::min(roundHalf(positionCount / maximum * value), positionCount);
    tickFrequency = positionCount;
    if (tickSpacing > 0 && positionCount != 0 && maximum != 0)
        tickFrequency = roundHalf(positionCount / (maximum / tickSpacing));
    if (auto* slider = dynamic_cast<wxSlider*>(getNativeWindow())) {
        slider->SetRange(0, std::max(positionCount, 0));
        if (tickFrequency > 0)
            slider->SetTickFreq(tickFrequency);
        slider->SetValue(std::clamp(position, 0, std::max(positionCount, 0)));
    }
}

void CCoreSliderBar::thumbMoved(int32_t newPosition) {
    if (positionCount == 0)
        return;
    position = newPosition;
    value = static_cast<double>(newPosition) / positionCount * maximum;
    if (!sliderOwner)
        return;
    const P<ISliderBar> held(sliderOwner);
    sliderOwner->setValue(value);
    callEach(sliderOwner->getChangeCallbacks(), sliderOwner);
}

LayoutInfo CCoreSliderBar::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const int32_t line = measureText(String(""), P<IFont>()).height;
    return LayoutInfo(0, static_cast<int32_t>(line * lineFactor), true, true);
}

CCoreProgressBar::CCoreProgressBar(IProgressBar* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem) {
    if (owner) {
        heightInLines = owner->getHeightInLines();
        value = owner->getValue();
        maximum = owner->getMaximum();
    }
    if (auto* gauge = dynamic_cast<wxGauge*>(handle))
        gauge->SetRange(kRange);
}

void CCoreProgressBar::setValue(double newValue) {
    value = newValue;
    updatePosition();
}

void CCoreProgressBar::setMaximum(double newMaximum) {
    maximum = newMaximum;
    updatePosition();
}

void CCoreProgressBar::updatePosition() {
    if (maximum == 0.0)
        position = 0;
    else if (value > maximum)
        position = kRange;
    else
        position = static_cast<int32_t>(std::floor(value / maximum * kRange + 0.5));
    // The bar keeps positions inside its range.
    position = std::clamp(position, 0, kRange);
    if (auto* gauge = dynamic_cast<wxGauge*>(getNativeWindow()))
        gauge->SetValue(position);
}

LayoutInfo CCoreProgressBar::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    const int32_t line = measureText(String(""), P<IFont>()).height;
    return LayoutInfo(0, static_cast<int32_t>(line * heightInLines), true, true);
}

P<ICoreSliderBar> CCoreSliderBarFactory::create(ISliderBar* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    const long style = wxSL_AUTOTICKS | (owner->getOrientation() == 1 ? wxSL_VERTICAL : wxSL_HORIZONTAL);
    auto* slider = new wxSlider(parent, wxID_ANY, 0, 0, 1, wxDefaultPosition, wxDefaultSize, style);
    slider->Show(owner->isVisible());
    return P<ICoreSliderBar>(zimra::create<CCoreSliderBar>(owner, slider, windowSystem).get());
}

P<ICoreProgressBar> CCoreProgressBarFactory::create(IProgressBar* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* gauge = new wxGauge(parent, wxID_ANY, CCoreProgressBar::kRange, wxDefaultPosition, wxDefaultSize,
                              wxGA_HORIZONTAL | wxGA_SMOOTH);
    gauge->Show(owner->isVisible());
    return P<ICoreProgressBar>(zimra::create<CCoreProgressBar>(owner, gauge, windowSystem).get());
}

}  // namespace zimra::gui::wx
