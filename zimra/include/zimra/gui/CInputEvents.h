// The event classes behind the input event interfaces: values fixed at construction.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/InputEvents.h"

namespace zimra::gui {

// The source every event holds.
class CEventBase : public CObject, public virtual IEvent {
public:
    explicit CEventBase(const P<IBase>& source) : source(source) {}
    P<IBase> getSource() override { return source; }

private:
    P<IBase> source;
};

class CKeyEvent : public CEventBase, public virtual IKeyEvent {
public:
    CKeyEvent(const P<IBase>& source, int32_t released, int32_t key)
        : CEventBase(source), released(released), key(key) {}
    int32_t isReleased() override { return released; }
    int32_t getKey() override { return key; }

private:
    int32_t released;
    int32_t key;
};

class CMouseButtonEvent : public CEventBase, public virtual IMouseButtonEvent {
public:
    CMouseButtonEvent(const P<IBase>& source, int32_t kind, int32_t button, const CPoint& position)
        : CEventBase(source), kind(kind), button(button), position(position) {}
    int32_t getKind() override { return kind; }
    int32_t getButton() override { return button; }
    CPoint getPosition() override { return position; }

private:
    int32_t kind;
    int32_t button;
    CPoint position;
};

class CMouseCrossEvent : public CEventBase, public virtual IMouseCrossEvent {
public:
    CMouseCrossEvent(const P<IBase>& source, int32_t left) : CEventBase(source), left(left) {}
    int32_t hasLeft() override { return left; }

private:
    int32_t left;
};

class CMouseMoveEvent : public CEventBase, public virtual IMouseMoveEvent {
public:
    CMouseMoveEvent(const P<IBase>& source, const CPoint& position) : CEventBase(source), position(position) {}
    CPoint getPosition() override { return position; }

private:
    CPoint position;
};

class CMouseWheelEvent : public CEventBase, public virtual IMouseWheelEvent {
public:
    CMouseWheelEvent(const P<IBase>& source, double delta, int32_t wheelKind, const CPoint& position)
        : CEventBase(source), delta(delta), wheelKind(wheelKind), position(position) {}
    double getDelta() override { return delta; }
    int32_t getWheelKind() override { return wheelKind; }
    CPoint getPosition() override { return position; }

private:
    double delta;
    int32_t wheelKind;
    CPoint position;
};

class CMouseDragEvent : public CEventBase, public virtual IMouseDragEvent {
public:
    CMouseDragEvent(const P<IBase>& source, const CPoint& start, const CPoint& position, int32_t button)
        : CEventBase(source), start(start), position(position), button(button) {}
    CPoint getStartPosition() override { return start; }
    CPoint getPosition() override { return position; }
    int32_t getButton() override { return button; }

private:
    CPoint start;
    CPoint position;
    int32_t button;
};

class CFileDropEvent : public CEventBase, public virtual IFileDropEvent {
public:
    CFileDropEvent(const P<IBase>& source, const CPoint& position) : CEventBase(source), position(position) {}
    CPoint getPosition() override { return position; }
    std::vector<String> getFiles() override { return files; }
    void addFile(const String& uri) { files.push_back(uri); }

private:
    CPoint position;
    std::vector<String> files;
};

// The drop target keeps one of these for a whole drag and updates it on every move.
class CDragDropTargetEvent : public CEventBase, public virtual IDragDropTargetEvent {
public:
    CDragDropTargetEvent(const P<IBase>& source, const P<IBase>& data, const CPoint& position, int32_t effect)
        : CEventBase(source), data(data), position(position), effect(effect) {}
    P<IBase> getData() override { return data; }
    CPoint getPosition() override { return position; }
    int32_t getEffect() override { return effect; }
    void setPosition(const CPoint& value) { position = value; }
    void setEffect(int32_t value) { effect = value; }

private:
    P<IBase> data;
    CPoint position;
    int32_t effect;
};

}  // namespace zimra::gui
