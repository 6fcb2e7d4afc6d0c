// The window system over wx: the core-window factories of frames and modal frames, the default font, screen
// facts, off-screen draw contexts and the pool of back buffers.
#pragma once

#include <memory>

#include <vector>

#include "zimra/gui/CWindowSystemBase.h"
#include "zimra/gui/wx/CBrush.h"
#include "zimra/gui/wx/CDoubleBuffer.h"
#include "zimra/gui/wx/CMouseCursor.h"

namespace zimra::gui::wx {

class CWindowSystem : public CWindowSystemBase {
public:
    static constexpr size_t kIdleBuffers = 3;

    CWindowSystem();
    ~CWindowSystem() override;

    P<IFont> getDefaultFont() override;
    CSize getScreenSize() override;
    CPoint getCursorPosition() override;
    CRect getWorkArea() override;
    P<IImageDraw> createImageDraw(const CSize& size) override;
    // Kinds 0 to 11 (IMouseCursor); any other kind gives the arrow.
    P<IMouseCursor> getMouseCursor(int32_t kind) override;
    P<IDragDropOperation> createDragDropOperation(const P<IMultiFormatData>& data, int32_t button,
                                                  int32_t allowedEffects) override;

    // The workers run from a wx timer at the interval they ask for, while a wx application runs.
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;
    // The period the timer runs at now, 0 when it is stopped.
    int32_t getScheduledInterval() const;

    // One brush per colour while someone holds it.
    P<CBrush> getBrush(uint32_t color);
    void forgetBrush(CBrush* brush);

    // A back buffer prepared for painting the target's clip (at least 1 x 1): the oldest idle one that is
    // large enough, else a new one of exactly that size.
    P<CDoubleBuffer> getDoubleBuffer(IDraw& target);
    // Back to the pool, which keeps at most three idle buffers (the oldest goes first).
    void releaseDoubleBuffer(const P<CDoubleBuffer>& buffer);
    size_t getIdleBufferCount() const { return idleBuffers.size(); }

private:
    class WorkTimer;
    void scheduleWork();

    std::unique_ptr<WorkTimer> workTimer;
    P<IFont> defaultFont;
    std::vector<P<CDoubleBuffer>> idleBuffers;
    std::vector<P<CMouseCursor>> cursors;
    std::vector<CBrush*> brushes;
};

// Fills the registry of a new window system with the frame and modal frame factories.
void registerCoreWindowFactories(CWindowSystem* windowSystem);

}  // namespace zimra::gui::wx
