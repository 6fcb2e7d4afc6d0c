// PNG, JNG and MNG files held in memory and played through libmng: the animation, its playback state and the
// rendering context behind a state.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/gui/imaging/IAnimation.h"
#include "zimra/gui/imaging/IRGBAImage.h"

namespace zimra::gui::format::mng {

// One libmng handle rendering frames into an RGBA canvas (bytes R, G, B, A) on a virtual clock in milliseconds,
// so that playback does not depend on the real time spent rendering. Building one renders the first frame;
// damaged data raises CMNGError, sizes beyond ImageLimits.h CFileCorruptedError.
class CMNGAnimationContext : public CObject {
public:
    CMNGAnimationContext(const P<IMemoryBlock>& data, const P<IURI>& uri);
    ~CMNGAnimationContext() override;
    CMNGAnimationContext(const CMNGAnimationContext&) = delete;
    CMNGAnimationContext& operator=(const CMNGAnimationContext&) = delete;

    // Renders the next frame: false when the animation was already over. A frame that asks for exactly 1 ms
    // is passed at once, at most 10 renderings per call.
    bool advance();
    bool isFinished() const { return finished; }
    uint32_t getClock() const { return clock; }
    uint32_t getDue() const { return due; }
    P<IRGBAImage> getCanvas() const { return canvas; }
    // Hands the canvas over; the context keeps rendering into it no more.
    P<IRGBAImage> takeCanvas();

    // libmng's callbacks reach the context through these.
    void* lineOf(uint32_t line);
    bool header(uint32_t width, uint32_t height);
    void error(const char* text);
    void setTimer(uint32_t milliseconds) { due = clock + milliseconds; }

private:
    [[noreturn]] void fail(int32_t code);
    void shutDown();
    void clearRemainingLines();

    void* handle = nullptr;
    uint32_t clock = 1000;
    uint32_t due = 1000;
    bool finished = false;
    bool tooLarge = false;
    P<IRGBAImage> canvas;
    // Where libmng draws once the canvas was handed over (it may still render while it is being shut down).
    std::vector<uint8_t> scratchLine;
    // The canvas starts transparent: each line is cleared when libmng first asks for it, while it is about to
    // be drawn anyway, and the lines it never asked for once the first frame is done. Empty once all are.
    std::vector<bool> uncleared;
    String lastError;
    P<IMemoryBlock> data;  // libmng reads the pushed bytes in place
    P<IURI> uri;
};

// The complete file in memory and its header size. States of a file that never gets past its first frame share
// one rendered context.
class CMNGAnimation : public CObject, public virtual IAnimation {
public:
    CMNGAnimation() = default;
    ~CMNGAnimation() override;

    // Reads the whole stream: true when libmng found a PNG, JNG or MNG header. A header beyond ImageLimits.h
    // raises CFileCorruptedError.
    bool load(const P<IInStream>& stream);

    CSize getSize() override { return CSize(static_cast<int32_t>(width), static_cast<int32_t>(height)); }
    bool isOpaque() override { return false; }
    P<IAnimationState> createState() override;

    P<CMNGAnimationContext> getContext();

    // libmng's callbacks reach the animation through these.
    bool readInto(void* buffer, uint32_t wanted, uint32_t* got);
    bool header(uint32_t width, uint32_t height);
    void error(const char* text) { lastError = String(text ? text : ""); }

private:
    uint32_t width = 0;
    uint32_t height = 0;
    bool tooLarge = false;
    P<IInStream> source;
    P<IMemoryBlock> data;
    String lastError;
    bool dirty = true;
    P<CMNGAnimationContext> cached;
    P<CMNGAnimationContext> spare;  // the context made while looking for a single frame, handed out first
    P<IURI> uri;
};

class CMNGAnimationState : public CObject, public virtual IAnimationState {
public:
    explicit CMNGAnimationState(const P<CMNGAnimation>& animation);

    P<IAnimation> getAnimation() override { return animation; }
    void reset() override;
    bool advance() override { return context->advance(); }
    // Milliseconds until the next frame, -1 when none is due.
    int64_t getDelay() override;
    void paint(IDraw& draw, const CPoint& position, const CRect* source) override;
    P<IImage> getImage() override { return context->getCanvas(); }

    P<CMNGAnimationContext> getContext() const { return context; }

private:
    P<CMNGAnimation> animation;
    P<CMNGAnimationContext> context;
};

}  // namespace zimra::gui::format::mng
