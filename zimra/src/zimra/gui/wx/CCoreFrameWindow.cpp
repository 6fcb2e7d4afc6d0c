// The core window of a frame.
#include "zimra/gui/wx/CCoreFrameWindow.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IIconFactory.h"
#include "zimra/gui/wx/CCoreMenu.h"
#include "zimra/gui/wx/CRegionCreator.h"
#include "zimra/gui/wx/SystemBitmaps.h"

namespace zimra::gui::wx {
namespace {

wxTopLevelWindow* topLevelOf(wxWindow* window) {
    return dynamic_cast<wxTopLevelWindow*>(window);
}

// The frame's icon from the "iconURI" property, in the large and the small size; an icon that does not load
// leaves the system's.
void applyFrameIcon(wxWindow* handle, IValueList& properties) {
    auto* window = topLevelOf(handle);
    const P<IURI> uri = properties.getURI(String("iconURI"), nullptr);
    if (!window || !uri)
        return;
    wxIconBundle icons;
    for (const int side : {32, 16}) {
        const P<IIcon> icon = getIconFactory()->tryGetIcon(*uri, side, side);
        wxBitmap bitmap = icon ? createSystemBitmap(*icon) : wxBitmap();
        // Icons come in the size they were made; the system asks for these two.
        if (bitmap.IsOk() && bitmap.GetSize() != wxSize(side, side))
            bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(side, side, wxIMAGE_QUALITY_HIGH));
        if (bitmap.IsOk()) {
            wxIcon made;
            made.CopyFromBitmap(bitmap);
            icons.AddIcon(made);
        }
    }
    if (!icons.IsEmpty())
        window->SetIcons(icons);
}

}  // namespace

// Menu commands that reach the frame go to its menu bar's items.
class CCoreFrameWindow::MenuHook : public wxEvtHandler {
public:
    MenuHook(CCoreFrameWindow& core, wxWindow* window) : core(core), window(window) {
        window->Bind(wxEVT_MENU, &MenuHook::onMenu, this);
    }
    ~MenuHook() override {
        if (core.getNativeWindow() == window)
            window->Unbind(wxEVT_MENU, &MenuHook::onMenu, this);
    }
    MenuHook(const MenuHook&) = delete;
    MenuHook& operator=(const MenuHook&) = delete;

private:
    void onMenu(wxCommandEvent& event) { core.handleMenuCommand(event); }
    CCoreFrameWindow& core;
    wxWindow* window;
};

wxWindow* CCoreFrameWindow::createFrameHandle(IFrameWindow* frame) {
    wxWindow* parent = nullptr;
    if (const P<IWindow> owner = frame->getOwner()) {
        if (const P<ICoreWindow> ownerCore = owner->getCoreWindow())
            parent = ownerCore->getNativeWindow();
    }
    long style = frame->isPopup() ? (wxBORDER_NONE | wxFRAME_NO_TASKBAR) : wxDEFAULT_FRAME_STYLE;
    if (!frame->isResizable())
        style &= ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX);
    if (frame->isAlwaysOnTop())
        style |= wxSTAY_ON_TOP;
    if (parent)
        style |= wxFRAME_FLOAT_ON_PARENT;
    const CRect rect = frame->getRect();
    const wxSize size = rect.isEmpty() ? wxDefaultSize : wxSize(rect.width, rect.height);
    return new wxFrame(parent, wxID_ANY, wxString(), wxPoint(rect.x, rect.y), size, style);
}

CCoreFrameWindow::CCoreFrameWindow(IFrameWindow* frame, wxWindow* handle, bool ownsHandle, IWindowSystem* system)
    : CCoreWindow(frame, handle, ownsHandle, system), frame(frame) {
    if (!frame)
        return;
    for (const PFrail<IBase>& entry : frame->getFrameWindowListeners())
        frameListeners.add(dynamic_cast<IFrameWindowListener*>(entry.get()), entry.isOwning());
    destroyAction = frame->getDestroyAction();
    if (handle) {
        restoredRect = getRect();
        if (!frame->isResizable())
            setResizable(false);
        if (frame->isAlwaysOnTop())
            setAlwaysOnTop(true);
        if (frame->getOpacity() != 1.0)
            setOpacity(frame->getOpacity());
        if (ownsHandle)
            menuHook = std::make_unique<MenuHook>(*this, handle);
        if (const P<IWindowMenu> frameMenu = frame->getMenu())
            setMenu(frameMenu);
        shapeMask = frame->getShapeMask();
        if (shapeMask)
            updateRegion(true);
    }
}

CCoreFrameWindow::~CCoreFrameWindow() {
    detachMenuBar();
    menuHook.reset();
    menu = nullptr;
    shapeMask = nullptr;
    frameListeners.clear();
}

void CCoreFrameWindow::setMenu(const P<IWindowMenu>& value) {
    detachMenuBar();
    menu = value;
    auto* frameHandle = dynamic_cast<wxFrame*>(getNativeWindow());
    if (!menu || !frameHandle)
        return;
    const P<ICoreMenu> core = menu->getCoreMenu();
    auto* wxCore = checkedCast<IWxCoreMenu>(core.get());
    if (wxCore && wxCore->getMenuBarHandle())
        frameHandle->SetMenuBar(wxCore->getMenuBarHandle());
}

void CCoreFrameWindow::detachMenuBar() {
    // wx deletes the bar of a frame that goes; the bar belongs to its core menu.
    if (auto* frameHandle = dynamic_cast<wxFrame*>(getNativeWindow()))
        frameHandle->SetMenuBar(nullptr);
}

void CCoreFrameWindow::handleMenuCommand(wxCommandEvent& event) {
    const P<IWindowMenu> held = menu;
    const P<ICoreMenu> core = held ? held->getCoreMenu() : P<ICoreMenu>();
    auto* wxCore = checkedCast<IWxCoreMenu>(core.get());
    if (!wxCore || !wxCore->invokeCommand(event.GetId()))
        event.Skip();
}

void CCoreFrameWindow::setShapeMask(const P<IWindowShapeMask>& mask) {
    shapeMask = mask;
    updateRegion(true);
}

void CCoreFrameWindow::updateRegion(bool force) {
    wxTopLevelWindow* window = topLevelOf(getNativeWindow());
    if (!window)
        return;
    const CSize size = getOwner() ? getOwner()->getSize() : getSize();
    if (!force && (!shapeMask || !shapeMask->hasChangedForSize(size)))
        return;
    wxRegion region;
    if (shapeMask && shapeMask->getSize().width > 0 && shapeMask->getSize().height > 0) {
        CRegionCreator creator;
        creator.createRegion(region, shapeMask.get());
    }
    if (region.IsEmpty()) {
        if (!shaped)
            return;
        // wx on GTK leaves the old outline when told to clear it: the window gets one larger than any
        // screen instead.
        region = wxRegion(0, 0, 32767, 32767);
    }
    // wx refuses shapes for windows without the shaped style; it changes nothing else on GTK.
    if (!window->HasFlag(wxFRAME_SHAPED))
        window->SetWindowStyleFlag(window->GetWindowStyleFlag() | wxFRAME_SHAPED);
    shaped = window->SetShape(region);
}

void CCoreFrameWindow::setStyleBit(long bit, bool on) {
    if (wxWindow* window = getNativeWindow()) {
        const long style = window->GetWindowStyleFlag();
        window->SetWindowStyleFlag(on ? (style | bit) : (style & ~bit));
    }
}

void CCoreFrameWindow::setResizable(bool resizable) {
    setStyleBit(wxRESIZE_BORDER | wxMAXIMIZE_BOX, resizable);
}

void CCoreFrameWindow::setOpacity(double opacity) {
    if (wxWindow* window = getNativeWindow()) {
        const double clamped = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
        if (window->CanSetTransparent())
            window->SetTransparent(static_cast<wxByte>(clamped * 255));
    }
}

void CCoreFrameWindow::setAlwaysOnTop(bool onTop) {
    setStyleBit(wxSTAY_ON_TOP, onTop);
}

void CCoreFrameWindow::setMaximized(bool maximized) {
    wxTopLevelWindow* window = topLevelOf(getNativeWindow());
    if (!window)
        return;
    if (window->IsShown())
        window->Maximize(maximized);
    else
        maximizeWhenShown = maximized;
}

bool CCoreFrameWindow::isMaximized() {
    wxTopLevelWindow* window = topLevelOf(getNativeWindow());
    if (!window)
        return false;
    return window->IsShown() ? window->IsMaximized() : maximizeWhenShown;
}

CRect CCoreFrameWindow::getRestoredRect() {
    return restoredRect;
}

void CCoreFrameWindow::setVisible(bool visible) {
    CCoreWindow::setVisible(visible);
    if (visible && maximizeWhenShown) {
        if (wxTopLevelWindow* window = topLevelOf(getNativeWindow()))
            window->Maximize(true);
        maximizeWhenShown = false;
    }
}

void CCoreFrameWindow::addFrameWindowListener(const PFrail<IFrameWindowListener>& listener) {
    frameListeners.add(listener.get(), listener.isOwning());
}

bool CCoreFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener) {
    return frameListeners.remove(listener);
}

void CCoreFrameWindow::centerOnScreen() {
    wxWindow* window = getNativeWindow();
    if (!window)
        return;
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxSize size = window->GetSize();
    window->Move(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
}

void CCoreFrameWindow::handleGeometryChanged() {
    wxTopLevelWindow* window = topLevelOf(getNativeWindow());
    if (window && !window->IsMaximized() && !window->IsIconized())
        restoredRect = getRect();
    CCoreWindow::handleGeometryChanged();
    if (shapeMask)
        updateRegion(false);
}

bool CCoreFrameWindow::queryClose() {
    bool allowed = true;
    frameListeners.notify([&](IFrameWindowListener& l) {
        if (allowed && !l.onCloseRequest(frame))
            allowed = false;
    });
    if (!allowed)
        return false;
    frameListeners.notify([&](IFrameWindowListener& l) { l.onClose(frame); });
    return true;
}

void CCoreFrameWindow::handleClose(wxCloseEvent& event) {
    const P<IBase> keep(static_cast<ICoreWindow*>(this));
    if (!queryClose() && event.CanVeto()) {
        event.Veto();
        return;
    }
    // The frame's default handling destroys the wx window.
    event.Skip();
}

void CCoreFrameWindow::handleDestroyed() {
    if (destroyAction && wxTheApp) {
        const P<IAction> action = destroyAction;
        wxTheApp->CallAfter([action] { action->run(); });
    }
    detachMenuBar();
    CCoreWindow::handleDestroyed();
}

P<ICoreFrameWindow> CCoreFrameWindowFactory::create(IFrameWindow* frame, IValueList* properties, bool noProperties) {
    wxWindow* handle = CCoreFrameWindow::createFrameHandle(frame);
    // "menuURI" names menus of program resources, which this system does not have: only the icon applies.
    if (properties && !noProperties)
        applyFrameIcon(handle, *properties);
    return P<ICoreFrameWindow>(zimra::create<CCoreFrameWindow>(frame, handle, true, windowSystem).get());
}

P<ICoreFrameWindow> CCoreFrameWindowFactory::createForHandle(IFrameWindow* frame, wxWindow* window) {
    // The window was made by someone else and stays theirs; the core window has no window system.
    return P<ICoreFrameWindow>(zimra::create<CCoreFrameWindow>(frame, window, false, nullptr).get());
}

}  // namespace zimra::gui::wx
