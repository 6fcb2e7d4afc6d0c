// The core windows of sliders and progress bars, the framework windows that own them, and their factories.
#pragma once

#include <cstdint>

#include "zimra/IValueList.h"
#include "zimra/gui/CallbackList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

// Values run from 0 to the maximum; a step of 0 or less means none, a tick spacing of 0 or less one tick
// interval over the whole track. Orientation 1 is vertical.
class ISliderBar : public virtual IWindow {
public:
    virtual int32_t getOrientation() = 0;
    virtual double getLineFactor() = 0;
    virtual double getValue() = 0;
    // Told when the user moves the thumb.
    virtual void setValue(double value) = 0;
    virtual double getMaximum() = 0;
    virtual double getStep() = 0;
    virtual double getTickSpacing() = 0;
    virtual const CallbackNode<ISliderBar>* getChangeCallbacks() = 0;
};

class ICoreSliderBar : public virtual ICoreWindow {
public:
    virtual void setOrientation(int32_t orientation) = 0;
    virtual void setLineFactor(double lineFactor) = 0;
    virtual void setValue(double value) = 0;
    virtual double getValue() = 0;
    virtual void setMaximum(double maximum) = 0;
    virtual void setStep(double step) = 0;
    virtual void setTickSpacing(double spacing) = 0;
};

class IProgressBar : public virtual IWindow {
public:
    virtual double getHeightInLines() = 0;
    virtual double getValue() = 0;
    virtual double getMaximum() = 0;
};

class ICoreProgressBar : public virtual ICoreWindow {
public:
    virtual void setHeightInLines(double lines) = 0;
    virtual void setValue(double value) = 0;
    virtual void setMaximum(double maximum) = 0;
};

class ICoreSliderBarFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreSliderBarFactory";
    virtual P<ICoreSliderBar> create(ISliderBar* owner, IValueList* properties, bool noProperties) = 0;
};

class ICoreProgressBarFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreProgressBarFactory";
    virtual P<ICoreProgressBar> create(IProgressBar* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
