// Fuzz target: arbitrary text as a profile script, loaded into a sandboxed engine and run as the profile
// "example" over a small RGBA image; every outcome must be a status code, never a crash or a hang.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "yrq/YRQEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    static yrq::YRQEngine* engine = [] {
        auto* e = new yrq::YRQEngine(2);
        e->setScriptLimits(std::chrono::milliseconds(100), 16u << 20);
        return e;
    }();
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::vector<unsigned char> pixels(6 * 5 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 37);
    int status = yrq::statusOf(*engine, [&] {
        engine->loadLuaString(script);
        engine->registerProfiles();
    });
    if (status == 0) {
        yrq::statusOf(*engine, [&] {
            yrq::Image image(6, 5, 1, pixels.data());
            YRQImageDesc desc{&image, 6, 5, 4, 8};
            engine->executeProfile("example", desc);
        });
    }
    // The engine's globals persist between inputs on purpose: one script may prepare what the next one breaks.
    return 0;
}
