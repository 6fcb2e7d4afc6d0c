// Drag and drop over wx: framework data offered to the desktop as MIME payloads, the drag operation of a
// source, and the drop target through which a core window hands drops to its listeners.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "zimra/CObject.h"
#include "zimra/IMultiFormatData.h"
#include "zimra/PFrail.h"
#include "zimra/gui/CInputEvents.h"
#include "zimra/gui/IDragDrop.h"
#include "zimra/gui/TListenerList.h"
#include "zimra/gui/WindowListeners.h"
#include "zimra/posix/IMimeData.h"

namespace zimra::gui {
class IWindow;
}

namespace zimra::gui::wx {

// Offers the formats of MIME data, each payload asked for when wx needs it.
class CMimeDataObject : public wxDataObject {
public:
    explicit CMimeDataObject(const P<posix::IMimeData>& data);
    wxDataFormat GetPreferredFormat(Direction dir = Get) const override;
    size_t GetFormatCount(Direction dir = Get) const override;
    void GetAllFormats(wxDataFormat* formats, Direction dir = Get) const override;
    size_t GetDataSize(const wxDataFormat& format) const override;
    bool GetDataHere(const wxDataFormat& format, void* buffer) const override;
    bool SetData(const wxDataFormat&, size_t, const void*) override { return false; }

private:
    P<posix::IMimeData> data;
    std::vector<wxDataFormat> formats;
};

// Effects of wx drags as the framework counts them (1 copy, 2 move, 4 link, else 0).
int32_t effectOfDragResult(wxDragResult result);
wxDragResult dragResultOfEffect(int32_t effect);

class CDragDropOperation : public CObject, public virtual IDragDropOperation {
public:
    // `origin` is the window the drag leaves from (wx needs one); null takes the window holding the mouse,
    // else the one under it.
    CDragDropOperation(const P<IMultiFormatData>& data, int32_t button, int32_t allowedEffects,
                       wxWindow* origin = nullptr);
    ~CDragDropOperation() override;

    // The operation whose drag runs in this process now, or null.
    static CDragDropOperation* getRunning();

    void start() override;
    bool isStarted() override { return started; }
    bool isFinished() override;
    P<IMultiFormatData> getData() override { return data; }
    int32_t getAllowedEffects() override { return allowedEffects; }
    int32_t getEffect() override;
    void setAttachedObject(const P<IBase>& object) override { attached = object; }
    P<IBase> getAttachedObject() override { return attached; }
    void addFrailListener(IDragDropSourceListener* listener) override;
    void addListener(const P<IDragDropSourceListener>& listener) override;
    bool removeListener(IDragDropSourceListener* listener) override;
    int32_t getButton() const { return button; }

    // The system's feedback during the drag: the effect is kept (combinations count as none) and the
    // listeners are told.
    void giveFeedback(int32_t effect);

protected:
    // Runs wx's drag loop; the result is the effect wx reports.
    virtual wxDragResult runDrag(wxDataObject& object, wxWindow* origin, int flags);

private:
    void finish(int32_t effect);
    std::vector<PFrail<IBase>> listenerEntries();

    bool started = false;
    bool finished = false;
    int32_t allowedEffects;
    int32_t effect = 0;
    int32_t button;
    P<IMultiFormatData> data;
    P<IBase> attached;
    wxWindow* origin;
    TListenerList<IDragDropSourceListener> listeners;
    std::mutex mutex;
};

// The drop target of one core window: drops of files go to the file-drop listeners when the window takes
// files, any drop goes to the drag-drop listener when there is one (which then takes the files as well).
class CDropTarget : public wxDropTarget {
public:
    // `fileDropListeners` belongs to the core window, which outlives the target's use.
    CDropTarget(IWindow* window, TListenerList<IFileDropListener>& fileDropListeners);
    ~CDropTarget() override;

    void setListener(const PFrail<IDragDropListener>& value) { listener = value; }
    bool hasListener() const { return listener.get() != nullptr; }
    void setAcceptFiles(bool value) { acceptFiles = value; }
    bool acceptsFiles() const { return acceptFiles; }

    // The steps of a drag over the window, also for callers that drive them without wx (their points are
    // client points; offered effects as the framework counts them; the result is the chosen effect).
    int32_t enter(const CPoint& point, int32_t offered, const std::vector<std::string>& formats,
                  bool control, bool shift);
    int32_t over(const CPoint& point, int32_t offered, bool control, bool shift);
    void leave();
    int32_t drop(const CPoint& point, int32_t offered, const P<posix::IMimeData>& payloads, bool control,
                 bool shift);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    class Payloads;
    int32_t chooseEffect(int32_t offered, bool control, bool shift);
    int32_t offeredEffects() const;
    void deliverFiles(const CPoint& point, const P<IMultiFormatData>& data);

    IWindow* window;
    TListenerList<IFileDropListener>& fileDropListeners;
    PFrail<IDragDropListener> listener;
    bool acceptFiles = false;
    P<CDragDropTargetEvent> event;
    Payloads* received;
    // GTK leaves the target just before it drops on it: the leave is told only when no drop follows.
    bool leavePending = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace zimra::gui::wx
