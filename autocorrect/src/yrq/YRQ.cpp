// The ten exported functions: handles, loading, execution and status texts; no exception leaves them.
#include "yrq/YRQ.h"

#include <new>
#include <string>

#include "yrq/YRQEngine.h"

using yrq::YRQEngine;

namespace {
YRQEngine* engineOf(YRQHandle handle) { return reinterpret_cast<YRQEngine*>(handle); }

int checkedExecute(YRQEngine& engine, const char* profile, unsigned char* pixels, int width, int height,
                   int channels, int bitsPerChannel) {
    return yrq::statusOf(engine, [&] {
        yrq::Image image;
        // Only one byte per channel is processed; deeper samples would be read as bytes and come out wrong.
        if (bitsPerChannel != 8)
            throw yrq::YRQImageException(
                "bitsPerChannel must be positive and a multiple of 8 (e.g. 8, 16, 24, 32). Unfortunatly YRQ currently "
                "supports only 8 bits per channel",
                &engine);
        image.bitsPerChannel = bitsPerChannel;
        if (width < 1 || height < 1)
            throw yrq::YRQImageException("Width and Height expected to be greater than 0. Found: " +
                                             std::to_string(width) + " and " + std::to_string(height) + "\n",
                                         &engine);
        if (static_cast<long long>(width) * height > 2147483647LL)
            throw yrq::YRQImageException("The image has more than 2147483647 pixels.", &engine);
        image.width = uint32_t(width);
        image.height = uint32_t(height);
        if (channels != 3 && channels != 4)
            throw yrq::YRQImageException(
                "YRQ currently supports only 3 image channels (RGB) or 4 image channels (RGBA)", &engine);
        image.channels = channels;
        if (pixels == nullptr) throw yrq::YRQImageException("ImageData is empty/null.", &engine);
        image.pixels = pixels;
        image.hasAlpha = channels == 4 ? 1 : 0;
        image.setSourceName(":memory:");
        YRQImageDesc desc{&image, double(width), double(height), double(channels), double(bitsPerChannel)};
        engine.executeProfile(profile ? profile : "", desc);
    });
}
}  // namespace

extern "C" {

int YRQ_Status_nok(int status) { return status != 0 ? 1 : 0; }

int YRQ_Status_ok(int status) { return status == 0 ? 1 : 0; }

int YRQ_call(const char* function, const YRQValue* args, int count) {
    try {
        YRQEngine engine;
        engine.registerFunctions();
        // The call's own status: a failed Lua call is no success.
        return yrq::statusOf(engine, [&] { engine.callFunction(function ? function : "", args, args ? count : 0); });
    } catch (const std::bad_alloc&) {
        return YRQ_STATUS_OUT_OF_MEMORY;
    } catch (...) {
        return YRQ_STATUS_OTHER;
    }
}

YRQHandle YRQ_create(void) {
    try {
        return reinterpret_cast<YRQHandle>(new YRQEngine());
    } catch (...) {
        return nullptr;
    }
}

void YRQ_destroy(YRQHandle handle) { delete engineOf(handle); }

int YRQ_execute(YRQHandle handle, const char* profile, unsigned char* pixels, int width, int height, int channels,
                int bitsPerChannel) {
    return checkedExecute(*engineOf(handle), profile, pixels, width, height, channels, bitsPerChannel);
}

const char* YRQ_get_status_description(YRQHandle handle) {
    try {
        return engineOf(handle)->statusDescription();
    } catch (...) {
        return "no description available";
    }
}

int YRQ_load_lua_script(YRQHandle handle, const char* path) {
    YRQEngine& engine = *engineOf(handle);
    return yrq::statusOf(engine, [&] {
        engine.loadLuaScript(path ? path : "");
        engine.registerProfiles();
    });
}

int YRQ_load_lua_string(YRQHandle handle, const char* script) {
    YRQEngine& engine = *engineOf(handle);
    return yrq::statusOf(engine, [&] {
        engine.loadLuaString(script ? script : "");
        engine.registerProfiles();
    });
}

void YRQ_subscribeToOperationsLog(YRQHandle handle, YRQLogCallback callback, void* context) {
    engineOf(handle)->subscribe(callback, context);
}

}  // extern "C"
