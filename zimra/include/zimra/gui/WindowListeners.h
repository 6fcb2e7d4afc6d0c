// The listener interfaces of windows, and the mouse-button event the core windows deliver.
#pragma once

#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/IBase.h"

namespace zimra::gui {

class IWindow;

class IMouseButtonEvent : public virtual IBase {
public:
    static constexpr int32_t kLeft = 1;
    static constexpr int32_t kRight = 2;
    static constexpr int32_t kMiddle = 3;

    virtual IWindow* getWindow() = 0;
    virtual int32_t getButton() = 0;
    virtual bool isPressed() = 0;
    // 2 for the second press of a double click.
    virtual int32_t getClickCount() = 0;
    // In the window's client coordinates.
    virtual CPoint getPosition() = 0;
};

class IMouseButtonListener : public virtual IBase {
public:
    virtual void mouseButton(IMouseButtonEvent* event) = 0;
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
