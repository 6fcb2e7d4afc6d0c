// The canvas over a wx window of its own that program code paints through the framework's draw interface.
#pragma once

#include <memory>

#include "zimra/gui/ICoreCanvasWindow.h"
#include "zimra/gui/wx/CCoreWindow.h"

class wxEraseEvent;

namespace zimra::gui::wx {

class CCoreCanvasWindow : public CCoreWindow, public virtual ICoreCanvasWindow {
public:
    CCoreCanvasWindow(ICanvasWindow* owner, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreCanvasWindow() override;

    void setDoubleBuffered(bool value) override { doubleBuffered = value; }
    bool isDoubleBuffered() const { return doubleBuffered; }
    void setPainter(const P<ICanvasWindowPainter>& painter) override;
    void setPainterFrail(ICanvasWindowPainter* painter) override;
    PFrail<ICanvasWindowPainter> getPainter() override { return painter; }

    // What one paint draws into `target` (the window's paint context or a back buffer over it).
    void paintInto(IDraw& target);

private:
    void takePainter(ICanvasWindowPainter* next, bool owns);
    void paintNow();
    void eraseBackground(wxEraseEvent& event);

    ICanvasWindow* canvasOwner;
    PFrail<ICanvasWindowPainter> painter;
    PFrail<ICanvasWindowPainterEx> painterEx;
    bool doubleBuffered = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class CCoreCanvasWindowFactory : public CObject, public virtual ICoreCanvasWindowFactory {
public:
    explicit CCoreCanvasWindowFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreCanvasWindow> create(ICanvasWindow* owner, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
