// The wx application the window tests run in, a plain panel window, a row layout and recording listeners.
#pragma once

#include <string>
#include <vector>

#include <wx/panel.h>

#include "zimra/Create.h"
#include "zimra/gui/CLayoutGroup.h"
#include "zimra/gui/CWindow.h"
#include "zimra/gui/ILayout.h"
#include "zimra/gui/ILayoutClient.h"
#include "zimra/gui/wx/CCoreWindow.h"

namespace zimra::gui::test {

// Lets wx handle what is queued (and delete the windows it was asked to) for about `milliseconds`.
void pump(int milliseconds = 30);

// A child window whose core window is a plain wx panel.
class CPanelWindow : public CWindow {
public:
    explicit CPanelWindow(const char* name, const IValueList* values = nullptr) : CWindow(values, nullptr) {
        setName(String(name));
    }
    ~CPanelWindow() override { dispose(); }

protected:
    void createCoreWindow() override {
        wxWindow* parentWindow = getParent()->getCoreWindow()->getNativeWindow();
        auto* panel = new wxPanel(parentWindow, wxID_ANY);
        setCoreWindow(P<ICoreWindow>(
            create<wx::CCoreWindow>(this, panel, true, getInheritedWindowSystem().get()).get()));
        const CRect rect = CLayoutGroup::getRect();
        getCoreWindow()->setRect(rect);
    }
};

// Lays the items out in a row: each at its preferred size (its layout data's fixed size here), `gap` apart.
class CRowLayout : public CObject, public virtual ILayout {
public:
    CRowLayout(int32_t gap, CSize itemSize) : gap(gap), itemSize(itemSize) {}
    void setClient(ILayoutClient* c) override { client = c; }
    void invalidate() override {}
    bool update(bool) override { return false; }
    void layoutChildren() override {}
    void place(const CPoint& origin) override { apply(CRect(origin, CSize())); }
    void setLayoutInfo(const LayoutInfo&) override {}
    LayoutInfo computeLayoutInfo(int32_t) override {
        const int32_t n = client ? client->getItemCount() : 0;
        return LayoutInfo(gap + n * (itemSize.width + gap), itemSize.height + 2 * gap, true, true);
    }
    bool needsLayout() override { return false; }
    void constrain(LayoutInfo&) override {}
    void apply(const CRect& rect) override {
        if (!client)
            return;
        int32_t x = rect.x + gap;
        for (int32_t i = 0; i < client->getItemCount(); ++i) {
            const P<ILayoutItem> item = client->getItem(i);
            item->setLayoutInfo(LayoutInfo(itemSize.width, itemSize.height, true, true));
            item->placeAt(CPoint(x, rect.y + gap));
            x += itemSize.width + gap;
        }
    }

private:
    ILayoutClient* client = nullptr;
    int32_t gap;
    CSize itemSize;
};

// Writes what it hears into a shared log.
class CEventLog : public CObject,
                  public virtual IWindowVisibilityListener,
                  public virtual IWindowRectListener,
                  public virtual IWindowDisplayLinkListener,
                  public virtual IObjectDestructListener,
                  public virtual IMouseButtonListener,
                  public virtual IMouseDragListener,
                  public virtual IMouseCrossListener {
public:
    CEventLog(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void windowVisibilityChanged(IWindow*) override { log.push_back(tag + " visibility"); }
    void windowRectChanged(IWindow*) override { log.push_back(tag + " rect"); }
    void windowLinked(IWindow*) override { log.push_back(tag + " linked"); }
    void windowUnlinked(IWindow*) override { log.push_back(tag + " unlinked"); }
    void onObjectDestruct(IBase&) override { log.push_back(tag + " destruct"); }
    void mouseButton(IMouseButtonEvent* e) override {
        log.push_back(tag + " button " + std::to_string(e->getButton()) + " kind " + std::to_string(e->getKind()) +
                      " at " + std::to_string(e->getPosition().x) + "," + std::to_string(e->getPosition().y));
    }
    void dragStarted(IMouseDragEvent* e) override { logDrag("started", e); }
    void dragMoved(IMouseDragEvent* e) override { logDrag("moved", e); }
    void dragEnded(IMouseDragEvent* e, int32_t cancelled) override {
        logDrag(cancelled ? "cancelled" : "ended", e);
    }
    void mouseCrossed(IMouseCrossEvent* e) override { log.push_back(tag + (e->hasLeft() ? " left" : " entered")); }

private:
    void logDrag(const char* what, IMouseDragEvent* e) {
        log.push_back(tag + " drag " + what + " from " + std::to_string(e->getStartPosition().x) + " to " +
                      std::to_string(e->getPosition().x) + " button " + std::to_string(e->getButton()));
    }
    std::vector<std::string>& log;
    std::string tag;
};

}  // namespace zimra::gui::test
