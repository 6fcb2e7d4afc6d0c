// The core window of a canvas whose whole content program code paints, the painters it calls, the framework
// window that owns it, and its factory.
#pragma once

#include <cstdint>

#include "zimra/IValueList.h"
#include "zimra/PFrail.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/IDraw.h"
#include "zimra/gui/IWindow.h"

namespace zimra::gui {

class ICanvasWindow;

class ICanvasWindowPainter : public virtual IBase {
public:
    virtual void paint(ICanvasWindow* canvas, IDraw& draw) = 0;
    // Only for a canvas that is not double-buffered, before each paint that erases.
    virtual void paintBackground(ICanvasWindow* canvas, IDraw& draw) = 0;
};

// A painter that also offers this is called a second time per paint, with the phase: 0 when the canvas hosts
// no windowless children, else 1 before and 2 after they are painted.
class ICanvasWindowPainterEx : public virtual IBase {
public:
    virtual void paint(ICanvasWindow* canvas, IDraw& draw, int32_t phase) = 0;
};

class ICanvasWindow : public virtual IWindow {
public:
    virtual bool isDoubleBuffered() = 0;
    // May be null.
    virtual PFrail<ICanvasWindowPainter> getPainter() = 0;
};

// Neither setter repaints.
class ICoreCanvasWindow : public virtual ICoreWindow {
public:
    virtual void setDoubleBuffered(bool doubleBuffered) = 0;
    virtual void setPainter(const P<ICanvasWindowPainter>& painter) = 0;
    virtual void setPainterFrail(ICanvasWindowPainter* painter) = 0;
    virtual PFrail<ICanvasWindowPainter> getPainter() = 0;
};

class ICoreCanvasWindowFactory : public virtual IBase {
public:
    static constexpr const char* kName = "zimra.gui.CoreCanvasWindowFactory";
    virtual P<ICoreCanvasWindow> create(ICanvasWindow* owner, IValueList* properties, bool noProperties) = 0;
};

}  // namespace zimra::gui
