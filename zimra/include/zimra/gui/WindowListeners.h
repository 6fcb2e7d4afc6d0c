// The listener interfaces of windows, and the mouse-button event the core windows deliver.
#pragma once

#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/IBase.h"
#include "zimra/gui/InputEvents.h"

namespace zimra::gui {

class IWindow;

class IMouseButtonListener : public virtual IBase {
public:
    virtual void mouseButton(IMouseButtonEvent* event) = 0;
};

class IMouseCrossListener : public virtual IBase {
public:
    virtual void mouseCrossed(IMouseCrossEvent* event) = 0;
};

class IMouseMoveListener : public virtual IBase {
public:
    virtual void mouseMoved(IMouseMoveEvent* event) = 0;
};

// A drag starts with the first move after a press; it ends with the release (0) or when the window loses the
// mouse (1).
class IMouseDragListener : public virtual IBase {
public:
    virtual void dragStarted(IMouseDragEvent* event) = 0;
    virtual void dragMoved(IMouseDragEvent* event) = 0;
    virtual void dragEnded(IMouseDragEvent* event, int32_t cancelled) = 0;
};

class IFileDropListener : public virtual IBase {
public:
    virtual void filesDropped(IFileDropEvent* event) = 0;
};

class IWindowRectListener : public virtual IBase {
public:
    virtual void windowRectChanged(IWindow* window) = 0;
};

class IWindowVisibilityListener : public virtual IBase {
public:
    virtual void windowVisibilityChanged(IWindow* window) = 0;
};

class IWindowDisplayLinkListener : public virtual IBase {
public:
    // After the window got its system window and its children theirs; before they lose them.
    virtual void windowLinked(IWindow* window) = 0;
    virtual void windowUnlinked(IWindow* window) = 0;
};

class IWindowFocusListener : public virtual IBase {
public:
    // The listener asks the window's hasFocus.
    virtual void focusChanged(IWindow* window) = 0;
};

}  // namespace zimra::gui
