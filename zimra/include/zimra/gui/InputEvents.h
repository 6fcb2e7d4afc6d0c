// The input events framework windows deliver to their listeners. Positions are in the client coordinates of
// the source window.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CPoint.h"
#include "zimra/IEvent.h"
#include "zimra/String.h"

namespace zimra::gui {

class IKeyEvent : public virtual IEvent {
public:
    // 0 pressed, 1 released.
    virtual int32_t isReleased() = 0;
    // The keyboard manager's key code.
    virtual int32_t getKey() = 0;
};

// A press gives one event of kind pressed; a release gives released, then clicked; a double click gives
// pressed, then double-clicked.
class IMouseButtonEvent : public virtual IEvent {
public:
    static constexpr int32_t kPressed = 0;
    static constexpr int32_t kReleased = 1;
    static constexpr int32_t kClicked = 2;
    static constexpr int32_t kDoubleClicked = 3;
    static constexpr int32_t kLeft = 0;
    static constexpr int32_t kRight = 1;
    static constexpr int32_t kMiddle = 2;
    static constexpr int32_t kExtra1 = 3;
    static constexpr int32_t kExtra2 = 4;

    virtual int32_t getKind() = 0;
    virtual int32_t getButton() = 0;
    virtual CPoint getPosition() = 0;
};

class IMouseCrossEvent : public virtual IEvent {
public:
    // 1 the mouse left the window, 0 it entered.
    virtual int32_t hasLeft() = 0;
};

class IMouseMoveEvent : public virtual IEvent {
public:
    virtual CPoint getPosition() = 0;
};

class IMouseWheelEvent : public virtual IEvent {
public:
    // One notch is 1.0 either way.
    virtual double getDelta() = 0;
    virtual int32_t getWheelKind() = 0;
    virtual CPoint getPosition() = 0;
};

class IMouseDragEvent : public virtual IEvent {
public:
    // Where the button that started the drag was pressed.
    virtual CPoint getStartPosition() = 0;
    virtual CPoint getPosition() = 0;
    virtual int32_t getButton() = 0;
};

class IFileDropEvent : public virtual IEvent {
public:
    // (-1, -1) when the system could not tell.
    virtual CPoint getPosition() = 0;
    // One "file" URI per dropped file.
    virtual std::vector<String> getFiles() = 0;
};

class IDragDropTargetEvent : public virtual IEvent {
public:
    virtual P<IBase> getData() = 0;
    virtual CPoint getPosition() = 0;
    // 0 none, 1 copy, 2 move, 4 link.
    virtual int32_t getEffect() = 0;
};

}  // namespace zimra::gui
