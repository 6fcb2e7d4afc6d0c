// Sliders and progress bars over wxSlider and wxGauge: the framework's values are doubles, the controls'
// positions whole numbers.
#pragma once

#include <memory>

#include "zimra/gui/ICoreRangeControls.h"
#include "zimra/gui/wx/CCoreWindow.h"

namespace zimra::gui::wx {

class CCoreSliderBar : public CCoreWindow, public virtual ICoreSliderBar {
public:
    CCoreSliderBar(ISliderBar* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreSliderBar() override;

    void setOrientation(int32_t orientation) override;
    void setLineFactor(double factor) override { lineFactor = factor; }
    void setValue(double value) override;
    double getValue() override { return value; }
    void setMaximum(double maximum) override;
    void setStep(double step) override;
    void setTickSpacing(double spacing) override;
    LayoutInfo computeSize(int32_t kind) override;

    int32_t getPositionCount() const { return positionCount; }
    int32_t getTickFrequency() const { return tickFrequency; }
    // The position the value was last shown at (also below the range, which the control cannot show).
    int32_t getPosition() const { return position; }
    // The user moved the thumb to `position`.
    void thumbMoved(int32_t position);

private:
    void updateTrackbar();

    int32_t orientation = 0;
    double lineFactor = 1;
    double value = 0;
    double maximum = 0;
    double step = 0;
    double tickSpacing = 0;
    int32_t positionCount = 0;
    int32_t tickFrequency = 0;
    int32_t position = 0;
    ISliderBar* sliderOwner;  // not counted
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreProgressBar : public CCoreWindow, public virtual ICoreProgressBar {
public:
    static constexpr int32_t kRange = 65535;

    CCoreProgressBar(IProgressBar* owner, wxWindow* handle, IWindowSystem* windowSystem);
    void setHeightInLines(double lines) override { heightInLines = lines; }
    void setValue(double value) override;
    void setMaximum(double maximum) override;
    LayoutInfo computeSize(int32_t kind) override;
    int32_t getPosition() const { return position; }

private:
    void updatePosition();

    double heightInLines = 1;
    double value = 0;
    double maximum = 0;
    int32_t position = 0;
};

class CCoreSliderBarFactory : public CObject, public virtual ICoreSliderBarFactory {
public:
    explicit CCoreSliderBarFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreSliderBar> create(ISliderBar* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

class CCoreProgressBarFactory : public CObject, public virtual ICoreProgressBarFactory {
public:
    explicit CCoreProgressBarFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreProgressBar> create(IProgressBar* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
