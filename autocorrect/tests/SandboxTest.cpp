// Hostile profile scripts: no files, processes or byte code, bounded time and heap, and the engine survives.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "yrq/YRQEngine.h"

using namespace std::chrono_literals;

namespace {

struct Outcome {
    int status;
    std::string text;
};

Outcome load(yrq::YRQEngine& engine, const std::string& script) {
    int status = yrq::statusOf(engine, [&] {
        engine.loadLuaString(script);
        engine.registerProfiles();
    });
    return {status, status ? engine.statusDescription() : ""};
}

Outcome execute(yrq::YRQEngine& engine, const std::string& profile, unsigned char* pixels) {
    int status = yrq::statusOf(engine, [&] {
        yrq::Image image(1, 1, 0, pixels);
        YRQImageDesc desc{&image, 1, 1, 3, 8};
        engine.executeProfile(profile, desc);
    });
    return {status, status ? engine.statusDescription() : ""};
}

}  // namespace

TEST(Sandbox, HostileScriptsFailCleanlyAndTheEngineStaysUsable) {
    struct Case {
        const char* name;
        std::string script;
        int status;
        const char* textPart;
    } cases[] = {
        {"io", "io.open('/etc/passwd')", 100, "attempt to index a nil value (global 'io')"},
        {"os", "os.execute('true')", 100, "(global 'os')"},
        {"require", "require('os')", 100, "(global 'require')"},
        {"dofile", "dofile('/etc/passwd')", 100, "(global 'dofile')"},
        {"loadfile", "loadfile('/etc/passwd')", 100, "(global 'loadfile')"},
        {"debug", "debug.sethook()", 100, "(global 'debug')"},
        {"package", "package.loadlib('libc.so.6', 'system')", 100, "(global 'package')"},
        {"dump", "string.dump(print)", 100, "(field 'dump')"},
        {"binary chunk", std::string("\x1bLua\x53\x00\x19\x93\r\n\x1a\n", 12), 100, "binary chunk"},
        {"binary through load", "assert(load('\\27Lua\\83\\0'))", 100, "binary chunk"},
        {"infinite loop", "while true do end", 100, "time limit"},
        {"loop swallowing errors", "while true do pcall(function() while true do end end) end", 100, "time limit"},
        // Memory cases may meet either limit first on a loaded machine; both end the script cleanly.
        {"huge string", "local s = string.rep('x', 1 << 30)", 100, "not enough memory"},
        {"growing table", "local t, s = {}, string.rep('x', 4096) for i = 1, 1e9 do t[i] = s .. i end", -1, ""},
        {"deep recursion", "local function f() return 1 + f() end f()", -1, ""},
        {"raising a table", "error({})", 100, "(error object is a table value)"},
        {"metatable on globals",
         "setmetatable(_G, {__index = function() while true do end end})", 0, ""},
        {"finalizer", "setmetatable({}, {__gc = function() while true do end end})", 100, "finalizers"},
        {"fake image", "gamma({ptr = _lua_operations_userdata}, 2)", 100, "holds no image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yrq::YRQEngine engine(2);
        engine.setScriptLimits(300ms, 64u << 20);
        ASSERT_EQ(load(engine, "ready = true").status, 0);
        auto started = std::chrono::steady_clock::now();
        Outcome outcome = load(engine, c.script);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
        if (c.status < 0) {
            EXPECT_TRUE(outcome.status == 100 || outcome.status == 300) << outcome.text;
        } else {
            EXPECT_EQ(outcome.status, c.status) << outcome.text;
        }
        EXPECT_NE(outcome.text.find(c.textPart), std::string::npos) << outcome.text;
        // Whatever the script did, a profile still loads and runs afterwards.
        ASSERT_EQ(load(engine, "profile_example = { function(img) gamma(img, 2) end }").status, 0);
        unsigned char pixels[3] = {64, 64, 64};
        Outcome run = execute(engine, "example", pixels);
        EXPECT_EQ(run.status, 0) << run.text;
        EXPECT_EQ(pixels[0], 127);
    }
}

TEST(Sandbox, TextLoadStillWorksInsideScripts) {
    yrq::YRQEngine engine(1);
    EXPECT_EQ(load(engine, "local f = assert(load('return 6 * 7')) assert(f() == 42)").status, 0);
    EXPECT_EQ(load(engine, "local env = {} assert(load('x = 1', 'c', 'b', env))() assert(env.x == 1)").status, 0);
}

TEST(Sandbox, ProfileThatRunsForeverIsStoppedAndPixelsKeepWhatRan) {
    yrq::YRQEngine engine(2);
    engine.setScriptLimits(200ms, 64u << 20);
    ASSERT_EQ(load(engine, "function spin(img) gamma(img, 2) while true do end end").status, 0);
    unsigned char pixels[3] = {64, 64, 64};
    Outcome run = execute(engine, "spin", pixels);
    EXPECT_EQ(run.status, 100);
    EXPECT_NE(run.text.find("time limit"), std::string::npos) << run.text;
    EXPECT_EQ(pixels[0], 127);
}

TEST(Sandbox, FinalizerLoopDoesNotHangDestruction) {
    auto started = std::chrono::steady_clock::now();
    {
        yrq::YRQEngine engine(1);
        engine.setScriptLimits(200ms, 64u << 20);
        load(engine, "local mt = {} setmetatable({}, mt) mt.__gc = function() while true do end end "
                     "collectgarbage()");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST(Sandbox, HistoryHoldsAtMostFiftyTexts) {
    yrq::YRQEngine engine(1);
    for (int i = 0; i < 60; ++i) load(engine, "error('n" + std::to_string(i) + "')");
    ASSERT_EQ(engine.statusHistory().size(), 50u);
    EXPECT_NE(engine.statusHistory().front().find("n10"), std::string::npos);
    EXPECT_NE(engine.statusHistory().back().find("n59"), std::string::npos);
}

TEST(Sandbox, HeapLimitEndsAGrowingScriptAsOutOfMemory) {
    yrq::YRQEngine engine(1);
    engine.setScriptLimits(20s, 8u << 20);
    Outcome outcome = load(engine, "local t, s = {}, string.rep('x', 4096) for i = 1, 1e9 do t[i] = s .. i end");
    EXPECT_EQ(outcome.status, 300);
    EXPECT_EQ(outcome.text, "std::bad_alloc");
    EXPECT_EQ(load(engine, "profile_example = { function(img) end }").status, 0);
}
