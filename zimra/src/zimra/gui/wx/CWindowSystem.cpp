// The window system over wx.
#include "zimra/gui/wx/CWindowSystem.h"

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>

#include <algorithm>

#include "zimra/Create.h"
#include "zimra/gui/wx/CCoreFrameWindow.h"
#include "zimra/gui/wx/CCoreModalFrameWindow.h"
#include "zimra/gui/wx/CDIBDraw.h"
#include "zimra/gui/wx/CFontFactory.h"

namespace zimra::gui::wx {

CWindowSystem::CWindowSystem() = default;

CWindowSystem::~CWindowSystem() {
    idleBuffers.clear();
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
    out = P<gui::IWindowSystem>(system.get());
    return out;
}
}  // namespace zimra
