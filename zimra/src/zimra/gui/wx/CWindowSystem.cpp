// The window system over wx.
#include "zimra/gui/wx/CWindowSystem.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>

#include "zimra/Create.h"
#include "zimra/gui/wx/CCoreFrameWindow.h"
#include "zimra/gui/wx/CCoreMenu.h"
#include "zimra/gui/wx/CCoreModalFrameWindow.h"
#include "zimra/gui/wx/CDIBDraw.h"
#include "zimra/gui/wx/CDragDrop.h"
#include "zimra/gui/wx/CFontFactory.h"
#include "zimra/gui/wx/ControlFactories.h"

namespace zimra::gui::wx {

CWindowSystem::CWindowSystem() = default;

CWindowSystem::~CWindowSystem() {
    // A timer outliving the wx application has no loop left to leave: it is let go unstopped.
    if (workTimer && !wxTheApp)
        workTimer.release();
    workTimer.reset();
    idleBuffers.clear();
    for (CBrush* brush : brushes)
        brush->detach();
    brushes.clear();
}

P<IMouseCursor> CWindowSystem::getMouseCursor(int32_t kind) {
    if (cursors.empty()) {
        // The system cursors by framework kind; kinds 8 to 10 repeat 3 to 5.
        static const wxStockCursor kStock[IMouseCursor::kKinds] = {
            wxCURSOR_ARROW,    wxCURSOR_WAIT,   wxCURSOR_CROSS,  wxCURSOR_SIZING, wxCURSOR_SIZEWE, wxCURSOR_SIZENS,
            wxCURSOR_SIZENWSE, wxCURSOR_SIZENESW, wxCURSOR_SIZING, wxCURSOR_SIZEWE, wxCURSOR_SIZENS, wxCURSOR_HAND};
        for (int32_t i = 0; i < IMouseCursor::kKinds; ++i) {
            if (i >= 8 && i <= 10)
                cursors.push_back(cursors[static_cast<size_t>(i - 5)]);
            else
                cursors.push_back(create<CMouseCursor>(wxCursor(kStock[i])));
        }
    }
    if (kind < 0 || kind >= IMouseCursor::kKinds)
        kind = IMouseCursor::kArrow;
    return P<IMouseCursor>(cursors[static_cast<size_t>(kind)].get());
}

P<CBrush> CWindowSystem::getBrush(uint32_t color) {
    for (CBrush* brush : brushes) {
        if (brush->getColor() == color)
            return P<CBrush>(brush);
    }
    auto brush = create<CBrush>(this, color);
    brushes.push_back(brush.get());
    return brush;
}

void CWindowSystem::forgetBrush(CBrush* brush) {
    const auto at = std::find(brushes.begin(), brushes.end(), brush);
    if (at != brushes.end())
        brushes.erase(at);
}

P<IFont> CWindowSystem::getDefaultFont() {
    if (!defaultFont)
        defaultFont = CFontFactory::getDefaultGuiFont();
    return defaultFont;
}

CSize CWindowSystem::getScreenSize() {
    const wxSize size = wxGetDisplaySize();
    return CSize(size.x, size.y);
}

CPoint CWindowSystem::getCursorPosition() {
    int x = 0;
    int y = 0;
    wxGetMousePosition(&x, &y);
    const wxPoint p(x, y);
    return CPoint(p.x, p.y);
}

CRect CWindowSystem::getWorkArea() {
    const wxRect area = wxGetClientDisplayRect();
    if (area.width <= 0 || area.height <= 0)
        return CRect(CPoint(), getScreenSize());
    return CRect(area.x, area.y, area.width, area.height);
}

P<IImageDraw> CWindowSystem::createImageDraw(const CSize& size) {
    auto draw = create<CDIBDraw>(size.width, size.height);
    draw->getImage()->fill(0, 0.0);
    draw->getImage()->setOpaque(false);
    return P<IImageDraw>(draw.get());
}

P<CDoubleBuffer> CWindowSystem::getDoubleBuffer(IDraw& target) {
    const CRect clip = target.getClip();
    const CSize wanted(std::max(1, clip.width), std::max(1, clip.height));
    P<CDoubleBuffer> buffer;
    for (auto it = idleBuffers.begin(); it != idleBuffers.end(); ++it) {
        const CSize capacity = (*it)->getCapacity();
        if (capacity.width >= wanted.width && capacity.height >= wanted.height) {
            buffer = *it;
            idleBuffers.erase(it);
            break;
        }
    }
    if (!buffer)
        buffer = create<CDoubleBuffer>(wanted);
    buffer->prepare(target, CSize(clip.width, clip.height));
    return buffer;
}

void CWindowSystem::releaseDoubleBuffer(const P<CDoubleBuffer>& buffer) {
    if (!buffer)
        return;
    buffer->reset();
    idleBuffers.push_back(buffer);
    if (idleBuffers.size() > kIdleBuffers)
        idleBuffers.erase(idleBuffers.begin());
}

class CWindowSystem::WorkTimer : public wxTimer {
public:
    explicit WorkTimer(CWindowSystem& system) : system(system) {}
    void Notify() override {
        system.work();
        system.scheduleWork();
    }

private:
    CWindowSystem& system;
};

void CWindowSystem::scheduleWork() {
    if (!wxTheApp)
        return;
    const int32_t interval = getInterval();
    if (interval <= 0) {
        if (workTimer)
            workTimer->Stop();
        return;
    }
    if (!workTimer)
        workTimer = std::make_unique<WorkTimer>(*this);
    if (!workTimer->IsRunning() || workTimer->GetInterval() != interval)
        workTimer->Start(interval);
}

int32_t CWindowSystem::getScheduledInterval() const {
    return workTimer && workTimer->IsRunning() ? workTimer->GetInterval() : 0;
}

void CWindowSystem::addWorker(IWorker* worker) {
    CWindowSystemBase::addWorker(worker);
    scheduleWork();
}

void CWindowSystem::addOwnedWorker(IWorker* worker) {
    CWindowSystemBase::addOwnedWorker(worker);
    scheduleWork();
}

void CWindowSystem::removeWorker(IWorker* worker) {
    CWindowSystemBase::removeWorker(worker);
    scheduleWork();
}

void CWindowSystem::updateInterval(IWorker* worker) {
    CWindowSystemBase::updateInterval(worker);
    scheduleWork();
}

P<IDragDropOperation> CWindowSystem::createDragDropOperation(const P<IMultiFormatData>& data, int32_t button,
                                                             int32_t allowedEffects) {
    return P<IDragDropOperation>(create<CDragDropOperation>(data, button, allowedEffects).get());
}

void registerCoreWindowFactories(CWindowSystem* system) {
    const P<IBase> frames(static_cast<ICoreFrameWindowFactory*>(create<CCoreFrameWindowFactory>(system).get()));
    const P<IBase> modalFrames(
        static_cast<ICoreModalFrameWindowFactory*>(create<CCoreModalFrameWindowFactory>(system).get()));
    if (!system)
        return;
    system->registerCoreWindowFactory(String(IWindowSystem::kCoreFrameWindowFactory), frames);
    system->registerCoreWindowFactory(String(IWindowSystem::kCoreModalFrameWindowFactory), modalFrames);
}

}  // namespace zimra::gui::wx

namespace zimra {
template <>
P<gui::IWindowSystem>& createSingleton<gui::IWindowSystem>(P<gui::IWindowSystem>& out) {
    auto system = create<gui::wx::CWindowSystem>();
    gui::wx::registerCoreWindowFactories(system.get());
    gui::wx::registerControlFactories(system.get());
    gui::wx::registerMenuFactories(system.get());
    out = P<gui::IWindowSystem>(system.get());
    return out;
}
}  // namespace zimra
