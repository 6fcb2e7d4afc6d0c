// Drag and drop over wx.
#include "zimra/gui/wx/CDragDrop.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstring>

#include "zimra/CError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IConstEnum.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/IWindow.h"
#include "zimra/gui/wx/CCoreWindow.h"
#include "zimra/posix/CDataObjectToMultiFormatData.h"
#include "zimra/posix/CMultiFormatDataToDataObject.h"

namespace zimra::gui::wx {
namespace {

CDragDropOperation* runningDragOperation = nullptr;

int32_t normalisedDragEffect(int32_t effect) {
    return effect == 1 || effect == 2 || effect == 4 ? effect : 0;
}

// The formats a drop target asks for: URI lists, one URL as text, and this process's objects.
const char kDropUriList[] = "text/uri-list";
const char kDropPlainText[] = "text/plain;charset=utf-8";
const char kDropObjectPrefix[] = "zimra.objectPtr:";

bool isDropFormatTaken(const std::string& name) {
    return name == kDropUriList || name == kDropPlainText ||
           name.compare(0, sizeof(kDropObjectPrefix) - 1, kDropObjectPrefix) == 0;
}

}  // namespace

// Named rather than file-local: the drop target class keeps one as a member.
namespace dragdrop {

// MIME payloads as they arrived, or only their names before the drop.
class CArrivedMimeData : public CObject, public virtual posix::IMimeData {
public:
    void add(const std::string& format, std::string payload) {
        payloads.emplace_back(format, std::move(payload));
    }
    int32_t getFormatCount() override { return static_cast<int32_t>(payloads.size()); }
    String getFormat(int32_t index) override {
        return fromUTF8(std::string_view(payloads.at(static_cast<size_t>(index)).first));
    }
    P<IMemoryBlock> getData(const String& format) override {
        const std::string wanted = toUtf8Text(format);
        for (const auto& [name, bytes] : payloads) {
            if (name == wanted)
                return create<CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
        }
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::string>> payloads;
};

}  // namespace dragdrop

using dragdrop::CArrivedMimeData;

// ----- the source's data -----

CMimeDataObject::CMimeDataObject(const P<posix::IMimeData>& data) : data(data) {
    for (int32_t i = 0; data && i < data->getFormatCount(); ++i)
        formats.emplace_back(wxString::FromUTF8(toUtf8Text(data->getFormat(i))));
}

wxDataFormat CMimeDataObject::GetPreferredFormat(Direction) const {
    return formats.empty() ? wxDataFormat() : formats.front();
}

size_t CMimeDataObject::GetFormatCount(Direction dir) const {
    return dir == Get ? formats.size() : 0;
}

void CMimeDataObject::GetAllFormats(wxDataFormat* out, Direction dir) const {
    if (dir != Get)
        return;
    for (size_t i = 0; i < formats.size(); ++i)
        out[i] = formats[i];
}

size_t CMimeDataObject::GetDataSize(const wxDataFormat& format) const {
    const P<IMemoryBlock> block = data->getData(String(format.GetId().utf8_str().data()));
    return block ? static_cast<size_t>(block->getSize()) : 0;
}

bool CMimeDataObject::GetDataHere(const wxDataFormat& format, void* buffer) const {
    const P<IMemoryBlock> block = data->getData(String(format.GetId().utf8_str().data()));
    if (!block)
        return false;
    if (block->getSize() > 0)
        std::memcpy(buffer, block->getData(), static_cast<size_t>(block->getSize()));
    return true;
}

int32_t effectOfDragResult(wxDragResult result) {
    switch (result) {
    case wxDragCopy:
        return 1;
    case wxDragMove:
        return 2;
    case wxDragLink:
        return 4;
    default:
        return 0;
    }
}

wxDragResult dragResultOfEffect(int32_t effect) {
    switch (effect) {
    case 1:
        return wxDragCopy;
    case 2:
        return wxDragMove;
    case 4:
        return wxDragLink;
    default:
        return wxDragNone;
    }
}

// ----- the source -----

namespace {

// Hands wx's feedback to the operation; the standard cursors stay.
class CFeedbackDropSource : public wxDropSource {
public:
    CFeedbackDropSource(wxDataObject& object, wxWindow* origin, CDragDropOperation& operation)
        : wxDropSource(object, origin), operation(operation) {}
    bool GiveFeedback(wxDragResult effect) override {
        operation.giveFeedback(effectOfDragResult(effect));
        return false;
    }

private:
    CDragDropOperation& operation;
};

wxWindow* dragOriginWindow() {
    if (wxWindow* captured = wxWindow::GetCapture())
        return captured;
    wxPoint pointer;
    return wxFindWindowAtPointer(pointer);
}

}  // namespace

CDragDropOperation::CDragDropOperation(const P<IMultiFormatData>& data, int32_t button, int32_t allowedEffects,
                                       wxWindow* origin)
    : allowedEffects(allowedEffects), button(button), data(data), origin(origin) {}

CDragDropOperation::~CDragDropOperation() {
    listeners.clear();
}

CDragDropOperation* CDragDropOperation::getRunning() {
    return runningDragOperation;
}

bool CDragDropOperation::isFinished() {
    std::lock_guard<std::mutex> lock(mutex);
    return finished;
}

int32_t CDragDropOperation::getEffect() {
    std::lock_guard<std::mutex> lock(mutex);
    return effect;
}

void CDragDropOperation::addFrailListener(IDragDropSourceListener* listener) {
    std::lock_guard<std::mutex> lock(mutex);
    listeners.add(listener, false);
}

void CDragDropOperation::addListener(const P<IDragDropSourceListener>& listener) {
    std::lock_guard<std::mutex> lock(mutex);
    listeners.add(listener.get(), true);
}

bool CDragDropOperation::removeListener(IDragDropSourceListener* listener) {
    std::lock_guard<std::mutex> lock(mutex);
    return listeners.remove(listener);
}

std::vector<PFrail<IBase>> CDragDropOperation::listenerEntries() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<PFrail<IBase>> held;
    for (const PFrail<IBase>& entry : listeners.getEntries())
        held.emplace_back(entry.get(), true);
    return held;
}

void CDragDropOperation::giveFeedback(int32_t newEffect) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        effect = normalisedDragEffect(newEffect);
    }
    // Called outside the lock, the newest first: a listener may read the state or change the list.
    const std::vector<PFrail<IBase>> held = listenerEntries();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if (auto* listener = dynamic_cast<IDragDropSourceListener*>(it->get()))
            listener->onDragFeedback(this);
    }
}

void CDragDropOperation::finish(int32_t finalEffect) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        effect = normalisedDragEffect(finalEffect);
        finished = true;
    }
    const std::vector<PFrail<IBase>> held = listenerEntries();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        if (auto* listener = dynamic_cast<IDragDropSourceListener*>(it->get()))
            listener->onDragFinished(this);
    }
}

wxDragResult CDragDropOperation::runDrag(wxDataObject& object, wxWindow* window, int flags) {
    CFeedbackDropSource source(object, window, *this);
    return source.DoDragDrop(flags);
}

void CDragDropOperation::start() {
    if (started)
        throw CError(String("The drag & drop operation has already begun."), String(""));
    started = true;
    const P<IBase> keep(static_cast<IDragDropOperation*>(this));
    const P<posix::IMimeData> offered(create<posix::CMultiFormatDataToDataObject>(data).get());
    CMimeDataObject object(offered);
    // wx knows copy and move; a link is offered as a copy.
    const int flags = (allowedEffects & 2) ? wxDrag_AllowMove : wxDrag_CopyOnly;
    wxWindow* window = origin ? origin : dragOriginWindow();
    wxDragResult result = wxDragNone;
    if (window && (allowedEffects & 7)) {
        CDragDropOperation* outer = runningDragOperation;
        runningDragOperation = this;
        result = runDrag(object, window, flags);
        runningDragOperation = outer;
        // The drag loop kept the button's release from the window the drag left.
        if (CCoreWindow* core = CCoreWindow::fromHandle(window))
            core->cancelMouseDrag();
    }
    int32_t finalEffect = effectOfDragResult(result) & (allowedEffects & 7);
    finish(finalEffect);
}

// ----- the target -----

// Takes the payload of the one format wx picks from what the source offers.
class CDropTarget::Payloads : public wxDataObject {
public:
    wxDataFormat GetPreferredFormat(Direction) const override { return wxDataFormat(kDropUriList); }
    size_t GetFormatCount(Direction dir) const override { return dir == Set ? 2 : 0; }
    void GetAllFormats(wxDataFormat* formats, Direction dir) const override {
        if (dir != Set)
            return;
        formats[0] = wxDataFormat(kDropUriList);
        formats[1] = wxDataFormat(kDropPlainText);
    }
    // wx matches a drag's formats asking with the default direction (Get): the direction cannot count.
    bool IsSupportedFormat(const wxDataFormat& format, Direction) const override {
        return isDropFormatTaken(format.GetId().utf8_str().data());
    }
    size_t GetDataSize(const wxDataFormat&) const override { return 0; }
    bool GetDataHere(const wxDataFormat&, void*) const override { return false; }
    bool SetData(const wxDataFormat& format, size_t length, const void* buffer) override {
        arrived = create<CArrivedMimeData>();
        arrived->add(format.GetId().utf8_str().data(),
                     std::string(static_cast<const char*>(buffer), buffer ? length : 0));
        return true;
    }
    P<CArrivedMimeData> take() {
        P<CArrivedMimeData> out = arrived;
        arrived = nullptr;
        return out;
    }

private:
    P<CArrivedMimeData> arrived;
};

CDropTarget::CDropTarget(IWindow* window, TListenerList<IFileDropListener>& fileDropListeners)
    : wxDropTarget(nullptr), window(window), fileDropListeners(fileDropListeners), received(new Payloads()) {
    SetDataObject(received);
}

CDropTarget::~CDropTarget() {
    *alive = false;
}

int32_t CDropTarget::chooseEffect(int32_t offered, bool control, bool shift) {
    int32_t accepted = 0;
    if (listener)
        accepted = dynamic_cast<IDragDropListener*>(listener.get())->getAcceptedEffects(event.get());
    else if (acceptFiles)
        accepted = 1;
    const int32_t both = accepted & offered;
    if (control) {
        if (shift && (both & 4))
            return 4;
        if (both & 1)
            return 1;
    }
    if (both & 2)
        return 2;
    if (both & 1)
        return 1;
    if (both & 4)
        return 4;
    return 0;
}

int32_t CDropTarget::offeredEffects() const {
    CDragDropOperation* running = CDragDropOperation::getRunning();
    return running ? (running->getAllowedEffects() & 7) : 7;
}

int32_t CDropTarget::enter(const CPoint& point, int32_t offered, const std::vector<std::string>& formats,
                           bool control, bool shift) {
    P<IMultiFormatData> data;
    if (CDragDropOperation* running = CDragDropOperation::getRunning()) {
        data = running->getData();
    } else {
        // Before the drop the desktop tells only the format names.
        auto names = create<CArrivedMimeData>();
        for (const std::string& format : formats)
            names->add(format, std::string());
        data = P<IMultiFormatData>(
            create<posix::CDataObjectToMultiFormatData>(P<posix::IMimeData>(names.get())).get());
    }
    event = create<CDragDropTargetEvent>(P<IBase>(window), P<IBase>(data.get()), point, 0);
    const int32_t chosen = chooseEffect(offered, control, shift);
    event->setEffect(chosen);
    if (auto* target = dynamic_cast<IDragDropListener*>(listener.get()))
        target->dragEnter(event.get());
    return chosen;
}

int32_t CDropTarget::over(const CPoint& point, int32_t offered, bool control, bool shift) {
    if (!event)
        return 0;
    const P<CDragDropTargetEvent> held = event;
    held->setPosition(point);
    const int32_t chosen = chooseEffect(offered, control, shift);
    held->setEffect(chosen);
    if (auto* target = dynamic_cast<IDragDropListener*>(listener.get()))
        target->dragOver(held.get());
    return chosen;
}

void CDropTarget::leave() {
    if (!event)
        return;
    const P<CDragDropTargetEvent> held = event;
    event = nullptr;
    if (auto* target = dynamic_cast<IDragDropListener*>(listener.get()))
        target->dragLeave(held.get());
}

void CDropTarget::deliverFiles(const CPoint& point, const P<IMultiFormatData>& data) {
    if (!data || fileDropListeners.empty())
        return;
    auto fileEvent = create<CFileDropEvent>(P<IBase>(window), point);
    std::vector<String> uris;
    if (const P<IConstEnum> list = cast<IConstEnum>(data->getData(String("stringEnum")).get())) {
        list->reset();
        while (list->hasMoreElements())
            uris.emplace_back(cast<IString>(list->nextConst().get()));
    } else if (toUtf8Text(data->getContentType()) == "uri") {
        if (auto* one = cast<IString>(data->getData(String("string")).get()))
            uris.emplace_back(one);
    }
    for (const String& uri : uris) {
        if (toUtf8Text(uri).rfind("file:", 0) == 0)
            fileEvent->addFile(uri);
    }
    if (fileEvent->getFiles().empty())
        return;
    fileDropListeners.notify([&](IFileDropListener& l) { l.filesDropped(fileEvent.get()); });
}

int32_t CDropTarget::drop(const CPoint& point, int32_t offered, const P<posix::IMimeData>& payloads,
                          bool control, bool shift) {
    if (!event)
        return 0;
    P<IMultiFormatData> data;
    if (CDragDropOperation* running = CDragDropOperation::getRunning())
        data = running->getData();
    else if (payloads)
        data = P<IMultiFormatData>(create<posix::CDataObjectToMultiFormatData>(payloads).get());
    // The payload exists only now: the drop's event carries it.
    const P<CDragDropTargetEvent> held =
        create<CDragDropTargetEvent>(P<IBase>(window), P<IBase>(data.get()), point, 0);
    event = held;
    const int32_t chosen = chooseEffect(offered, control, shift);
    held->setEffect(chosen);
    event = nullptr;
    if (auto* target = dynamic_cast<IDragDropListener*>(listener.get())) {
        target->drop(held.get());
        return chosen;
    }
    if (acceptFiles && chosen)
        deliverFiles(point, data);
    return chosen;
}

wxDragResult CDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult) {
    if (leavePending) {
        leavePending = false;
        leave();
    }
    std::vector<std::string> formats;
    const wxDataFormat format = GetMatchingPair();
    if (format.GetType() != wxDF_INVALID)
        formats.emplace_back(format.GetId().utf8_str().data());
    const wxMouseState keys = wxGetMouseState();
    return dragResultOfEffect(enter(CPoint(x, y), offeredEffects(), formats, keys.ControlDown(), keys.ShiftDown()));
}

wxDragResult CDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult) {
    const wxMouseState keys = wxGetMouseState();
    return dragResultOfEffect(over(CPoint(x, y), offeredEffects(), keys.ControlDown(), keys.ShiftDown()));
}

void CDropTarget::OnLeave() {
    if (!event || !wxTheApp) {
        leave();
        return;
    }
    leavePending = true;
    const std::shared_ptr<bool> living = alive;
    wxTheApp->CallAfter([this, living] {
        if (*living && leavePending) {
            leavePending = false;
            leave();
        }
    });
}

bool CDropTarget::OnDrop(wxCoord, wxCoord) {
    leavePending = false;
    return event && event->getEffect() != 0;
}

wxDragResult CDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult) {
    P<posix::IMimeData> payloads;
    if (GetData())
        payloads = P<posix::IMimeData>(received->take().get());
    const wxMouseState keys = wxGetMouseState();
    return dragResultOfEffect(drop(CPoint(x, y), offeredEffects(), payloads, keys.ControlDown(), keys.ShiftDown()));
}

}  // namespace zimra::gui::wx
