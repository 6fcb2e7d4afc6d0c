// Drag and drop: the operation that drags data out of a window, and the listener through which a window
// takes data dropped on it.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IMultiFormatData.h"
#include "zimra/P.h"
#include "zimra/gui/InputEvents.h"

namespace zimra::gui {

// Effects: 0 none, 1 copy, 2 move, 4 link.
class IDragDropOperation;

// Told by a drag source while its drag runs and once when it is over.
class IDragDropSourceListener : public virtual IBase {
public:
    virtual void onDragFeedback(IDragDropOperation* operation) = 0;
    virtual void onDragFinished(IDragDropOperation* operation) = 0;
};

class IDragDropOperation : public virtual IBase {
public:
    // Runs the drag and returns when it is over; CError when the operation was started before.
    virtual void start() = 0;
    virtual bool isStarted() = 0;
    virtual bool isFinished() = 0;
    virtual P<IMultiFormatData> getData() = 0;
    virtual int32_t getAllowedEffects() = 0;
    // During the drag the latest one, afterwards the final one (0 when cancelled or refused).
    virtual int32_t getEffect() = 0;
    virtual void setAttachedObject(const P<IBase>& object) = 0;
    virtual P<IBase> getAttachedObject() = 0;
    // Told the last added first.
    virtual void addFrailListener(IDragDropSourceListener* listener) = 0;
    virtual void addListener(const P<IDragDropSourceListener>& listener) = 0;
    virtual bool removeListener(IDragDropSourceListener* listener) = 0;
};

// The receiving side of a window. The event's data is an IMultiFormatData.
class IDragDropListener : public virtual IBase {
public:
    // The effects the listener takes for this drag.
    virtual int32_t getAcceptedEffects(IDragDropTargetEvent* event) = 0;
    virtual void dragEnter(IDragDropTargetEvent* event) = 0;
    virtual void dragOver(IDragDropTargetEvent* event) = 0;
    virtual void dragLeave(IDragDropTargetEvent* event) = 0;
    virtual void drop(IDragDropTargetEvent* event) = 0;
};

}  // namespace zimra::gui
