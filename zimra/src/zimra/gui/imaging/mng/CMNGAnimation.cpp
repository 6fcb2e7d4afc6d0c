// PNG, JNG and MNG files played through libmng on a virtual clock.
#include "zimra/gui/imaging/mng/CMNGAnimation.h"

#include <algorithm>
#include <cstring>

#include "MngRepetitionBound.h"
#include "MngSupport.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/COutOfmemoryException.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/ImageLimits.h"
#include "zimra/gui/imaging/mng/CMNGError.h"

namespace zimra::gui::format::mng {

namespace mnganimation {

constexpr int32_t kReadChunk = 1 << 16;

mng_bool MNG_DECL openOrClose(mng_handle) {
    return MNG_TRUE;
}

// Reading a file: every byte libmng asks for is kept in the animation's memory block.
mng_bool MNG_DECL readFromStream(mng_handle handle, mng_ptr buffer, mng_uint32 wanted, mng_uint32p got) {
    return ownerOf<CMNGAnimation>(handle)->readInto(buffer, wanted, got) ? MNG_TRUE : MNG_FALSE;
}

mng_bool MNG_DECL loadError(mng_handle handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32, mng_int32,
                            mng_pchar text) {
    ownerOf<CMNGAnimation>(handle)->error(text);
    return MNG_FALSE;
}

mng_bool MNG_DECL loadHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
    return ownerOf<CMNGAnimation>(handle)->header(width, height) ? MNG_TRUE : MNG_FALSE;
}

// Reading never displays, but libmng may ask the time when it gives up early.
mng_uint32 MNG_DECL noTime(mng_handle) {
    return 0;
}

mng_bool MNG_DECL noTimer(mng_handle, mng_uint32) {
    return MNG_TRUE;
}

// Playing: the pushed bytes are all there is.
mng_bool MNG_DECL readNothing(mng_handle, mng_ptr, mng_uint32, mng_uint32p got) {
    *got = 0;
    return MNG_TRUE;
}

void MNG_DECL keepData(mng_ptr, mng_ptr, mng_size_t) {}

mng_bool MNG_DECL playError(mng_handle handle, mng_int32, mng_int8, mng_chunkid, mng_uint32, mng_int32, mng_int32,
                            mng_pchar text) {
    ownerOf<CMNGAnimationContext>(handle)->error(text);
    return MNG_FALSE;
}

mng_bool MNG_DECL playHeader(mng_handle handle, mng_uint32 width, mng_uint32 height) {
    return ownerOf<CMNGAnimationContext>(handle)->header(width, height) ? MNG_TRUE : MNG_FALSE;
}

mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 line) {
    return ownerOf<CMNGAnimationContext>(handle)->lineOf(line);
}

mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) {
    return MNG_TRUE;
}

mng_uint32 MNG_DECL tickCount(mng_handle handle) {
    return ownerOf<CMNGAnimationContext>(handle)->getClock();
}

mng_bool MNG_DECL setTimer(mng_handle handle, mng_uint32 milliseconds) {
    ownerOf<CMNGAnimationContext>(handle)->setTimer(milliseconds);
    return MNG_TRUE;
}

}  // namespace mnganimation

// ---- context ----

CMNGAnimationContext::CMNGAnimationContext(const P<IMemoryBlock>& bytes, const P<IURI>& name)
    : data(bytes), uri(name) {
    using namespace mnganimation;
    mng_handle h = mng_initialize(this, allocateZeroed, freeAllocated, MNG_NULL);
    if (!h)
        throw COutOfmemoryException(String("libmng could not be initialised."));
    handle = h;
    try {
        mng_setcb_releasedata(h, keepData);
        mng_setcb_errorproc(h, playError);
        mng_setcb_processheader(h, playHeader);
        mng_setcb_getcanvasline(h, canvasLine);
        mng_setcb_refresh(h, refresh);
        mng_setcb_gettickcount(h, tickCount);
        mng_setcb_settimer(h, mnganimation::setTimer);
        mng_setcb_openstream(h, openOrClose);
        mng_setcb_closestream(h, openOrClose);
        mng_setcb_readdata(h, readNothing);
        mng_set_canvasstyle(h, MNG_CANVAS_RGBA8);
        // An image without colour information would get libmng's default gamma, which against its display gamma
        // of 2.2 is the identity: with no default the rows skip that pass unchanged.
        mng_set_dfltimggamma(h, 0.0);
        mng_retcode result = mng_read_pushdata(h, const_cast<uint8_t*>(data->getData()),
                                               static_cast<mng_size_t>(data->getSize()), MNG_TRUE);
        if (result != MNG_NOERROR)
            fail(result);
        result = mng_readdisplay(h);
        for (int i = 0; i < 50 && result == MNG_NEEDTIMERWAIT && due - clock == 1; ++i) {
            clock = due;
            result = mng_display_resume(h);
        }
        if (result != MNG_NOERROR && result != MNG_NEEDTIMERWAIT)
            fail(result);
        // A file without any image never makes a canvas.
        if (!canvas)
            fail(result);
        clearRemainingLines();
        finished = result != MNG_NEEDTIMERWAIT;
    } catch (...) {
        shutDown();
        throw;
    }
}

CMNGAnimationContext::~CMNGAnimationContext() {
    shutDown();
}

void CMNGAnimationContext::shutDown() {
    if (handle) {
        mng_handle h = static_cast<mng_handle>(handle);
        mng_display_freeze(h);
        mng_cleanup(&h);
        handle = nullptr;
    }
}

void CMNGAnimationContext::fail(int32_t code) {
    if (tooLarge) {
        if (uri)
            throw CFileCorruptedError(uri.get());
        throw CFileCorruptedError();
    }
    throw CMNGError(code, lastError);
}

void CMNGAnimationContext::error(const char* text) {
    lastError = fromUTF8(text ? text : "");
}

bool CMNGAnimationContext::header(uint32_t width, uint32_t height) {
    if (!isImageSizeAllowed(width, height)) {
        tooLarge = true;
        return false;
    }
    auto image = create<CRGBAImage>(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                    *CRGBAPixelFormat::createRGBA32());
    canvas = image;
    uncleared.assign(height, true);
    scratchLine.assign(static_cast<size_t>(width) * 4 + 64, 0);
    return true;
}

void* CMNGAnimationContext::lineOf(uint32_t line) {
    // libmng writes to whatever it gets: never hand it null.
    if (!canvas || line >= static_cast<uint32_t>(canvas->getSize().height))
        return scratchLine.empty() ? nullptr : scratchLine.data();
    uint8_t* pixels = canvas->getPixels() + static_cast<int64_t>(line) * canvas->getStride();
    // libmng composes onto the canvas, so a line is transparent before it is first drawn.
    if (!uncleared.empty() && uncleared[line]) {
        std::memset(pixels, 0, static_cast<size_t>(canvas->getSize().width) * 4);
        uncleared[line] = false;
    }
    return pixels;
}

void CMNGAnimationContext::clearRemainingLines() {
    for (size_t line = 0; line < uncleared.size(); ++line)
        if (uncleared[line])
            std::memset(canvas->getPixels() + static_cast<int64_t>(line) * canvas->getStride(), 0,
                        static_cast<size_t>(canvas->getSize().width) * 4);
    uncleared.clear();
}

P<IRGBAImage> CMNGAnimationContext::takeCanvas() {
    P<IRGBAImage> taken = std::move(canvas);
    canvas = nullptr;
    return taken;
}

bool CMNGAnimationContext::advance() {
    if (finished || !handle)
        return false;
    mng_handle h = static_cast<mng_handle>(handle);
    for (int i = 0; i < 10; ++i) {
        clock = due;
        const mng_retcode result = mng_display_resume(h);
        if (result == MNG_NOERROR) {
            finished = true;
            return true;
        }
        if (result != MNG_NEEDTIMERWAIT)
            fail(result);
        if (due - clock != 1)
            return true;
    }
    return true;
}

// ---- animation ----

CMNGAnimation::~CMNGAnimation() = default;

bool CMNGAnimation::readInto(void* buffer, uint32_t wanted, uint32_t* got) {
    *got = 0;
    try {
        // Read until the request is met or the stream ends: a read of 0 bytes is the end, never "try again".
        uint8_t* at = static_cast<uint8_t*>(buffer);
        while (*got < wanted) {
            const int32_t step = static_cast<int32_t>(std::min<uint32_t>(wanted - *got, kMaxImageSide * 64u));
            const int32_t n = source->read(at + *got, step);
            if (n <= 0)
                break;
            *got += static_cast<uint32_t>(n);
        }
        if (*got > 0)
            data->append(buffer, static_cast<int32_t>(*got));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CMNGAnimation::header(uint32_t newWidth, uint32_t newHeight) {
    if (!isImageSizeAllowed(newWidth, newHeight)) {
        tooLarge = true;
        return false;
    }
    width = newWidth;
    height = newHeight;
    // The header is all the reading needs: the rest of the file is taken as it is, and decoded when played.
    return false;
}

bool CMNGAnimation::load(const P<IInStream>& stream) {
    using namespace mnganimation;
    data = nullptr;
    cached = nullptr;
    spare = nullptr;
    width = height = 0;
    tooLarge = false;
    dirty = true;
    if (!stream)
        return false;
    uri = stream->getURI();
    mng_handle h = mng_initialize(this, allocateZeroed, freeAllocated, MNG_NULL);
    if (!h)
        return false;
    mng_setcb_openstream(h, openOrClose);
    mng_setcb_closestream(h, openOrClose);
    mng_setcb_readdata(h, readFromStream);
    mng_setcb_errorproc(h, loadError);
    mng_setcb_processheader(h, loadHeader);
    mng_setcb_gettickcount(h, noTime);
    mng_setcb_settimer(h, noTimer);
    source = stream;
    data = create<CMemoryBlock>();
    mng_read(h);
    mng_cleanup(&h);
    if (tooLarge) {
        source = nullptr;
        data = nullptr;
        if (uri)
            throw CFileCorruptedError(uri.get());
        throw CFileCorruptedError();
    }
    if (width == 0 || height == 0) {
        source = nullptr;
        data = nullptr;
        width = height = 0;
        return false;
    }
    // The rest of the stream, up to its end, whatever its size or position claims.
    // Room for the rest at once when the stream knows its size (bounded, so a wrong size cannot exhaust memory).
    const int64_t size = source->getSize();
    if (size > data->getSize() && size <= kMaxImageBufferBytes)
        data->reserve(static_cast<int32_t>(size));
    uint8_t chunk[kReadChunk];
    for (;;) {
        const int32_t n = source->read(chunk, kReadChunk);
        if (n <= 0)
            break;
        data->append(chunk, n);
    }
    source = nullptr;
    if (!boundMngRepetitions(data->getData(), static_cast<size_t>(data->getSize()))) {
        data = nullptr;
        width = height = 0;
        if (uri)
            throw CFileCorruptedError(uri.get());
        throw CFileCorruptedError();
    }
    return true;
}

P<CMNGAnimationContext> CMNGAnimation::getContext() {
    if (!data)
        return nullptr;
    if (dirty) {
        P<CMNGAnimationContext> first = create<CMNGAnimationContext>(data, uri);
        dirty = false;
        if (first->isFinished())
            cached = first;
        else
            spare = first;
    }
    if (cached)
        return cached;
    if (spare)
        return std::exchange(spare, nullptr);
    return create<CMNGAnimationContext>(data, uri);
}

P<IAnimationState> CMNGAnimation::createState() {
    return create<CMNGAnimationState>(P<CMNGAnimation>(this));
}

// ---- state ----

CMNGAnimationState::CMNGAnimationState(const P<CMNGAnimation>& animation)
    : animation(animation), context(animation->getContext()) {}

void CMNGAnimationState::reset() {
    context = animation->getContext();
}

int64_t CMNGAnimationState::getDelay() {
    const uint32_t due = context->getDue();
    const uint32_t clock = context->getClock();
    return due == clock ? -1 : static_cast<int64_t>(static_cast<int32_t>(due - clock));
}

void CMNGAnimationState::paint(IDraw& draw, const CPoint& position, const CRect* source) {
    if (P<IRGBAImage> canvas = context->getCanvas())
        draw.drawImage(position, *canvas, source);
}

}  // namespace zimra::gui::format::mng
