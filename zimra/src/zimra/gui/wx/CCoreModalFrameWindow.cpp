// The core window of a modal frame.
#include "zimra/gui/wx/CCoreModalFrameWindow.h"

#include <wx/evtloop.h>
#include <wx/window.h>

#include "zimra/Create.h"

namespace zimra::gui::wx {

CCoreModalFrameWindow::CCoreModalFrameWindow(IModalFrameWindow* frame, wxWindow* handle, IWindowSystem* system)
    : CCoreFrameWindow(frame, handle, true, system), peer(frame) {
    if (frame) {
        owner = frame->getOwner();
        closeResult = frame->getModalResult();
    }
}

CCoreModalFrameWindow::~CCoreModalFrameWindow() {
    owner = nullptr;
}

void CCoreModalFrameWindow::reenableOwner() {
    if (!ownerToReenable)
        return;
    ownerToReenable = false;
    if (owner) {
        owner->setEnabled(true);
        owner->requestFocus();
    }
}

int32_t CCoreModalFrameWindow::runModal() {
    const P<IBase> keep(static_cast<ICoreWindow*>(this));
    if (loopDepth == 0) {
        ownerToReenable = false;
        if (owner) {
            ownerToReenable = owner->isEnabled();
            owner->setEnabled(false);
        }
        ended = false;
    }
    toFront();
    setFocus();
    ++loopDepth;
    if (!ended && getNativeWindow()) {
        wxGUIEventLoop loop;
        wxGUIEventLoop* outer = activeLoop;
        activeLoop = &loop;
        loop.Run();
        activeLoop = outer;
    }
    --loopDepth;
    if (loopDepth == 0) {
        if (ownerToReenable && owner)
            owner->bringToFront();
        reenableOwner();
    }
    return result;
}

void CCoreModalFrameWindow::endModal(int32_t value) {
    result = value;
    ended = true;
    if (activeLoop && activeLoop->IsRunning())
        activeLoop->ScheduleExit(value);
}

void CCoreModalFrameWindow::setVisible(bool visible) {
    if (!visible)
        reenableOwner();
    CCoreFrameWindow::setVisible(visible);
}

bool CCoreModalFrameWindow::queryClose() {
    bool allowed = true;
    getFrameListeners().notify([&](IFrameWindowListener& l) {
        if (allowed && !l.onCloseRequest(peer))
            allowed = false;
    });
    if (!allowed)
        return false;
    reenableOwner();
    getFrameListeners().notify([&](IFrameWindowListener& l) { l.onClose(peer); });
    if (!ended && peer)
        peer->endModal(closeResult);
    return true;
}

P<ICoreModalFrameWindow> CCoreModalFrameWindowFactory::create(IModalFrameWindow* frame, IValueList*, bool) {
    wxWindow* handle = CCoreFrameWindow::createFrameHandle(frame);
    return P<ICoreModalFrameWindow>(zimra::create<CCoreModalFrameWindow>(frame, handle, windowSystem).get());
}

}  // namespace zimra::gui::wx
