// The exported interface: status codes and texts, image checks, profiles, history, operations log, YRQ_call and
// the shared library's export list.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <lua.hpp>
#include <sstream>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "yrq/YRQ.h"

namespace {

struct Handle {
    YRQHandle h = YRQ_create();
    ~Handle() { YRQ_destroy(h); }
    std::string text() const { return YRQ_get_status_description(h); }
};

const char* kGammaProfile = "profile_example = { run = function(img) gamma(img, 2) end }";

}  // namespace

TEST(YRQExports, StatusHelpers) {
    EXPECT_EQ(YRQ_Status_ok(0), 1);
    EXPECT_EQ(YRQ_Status_ok(400), 0);
    EXPECT_EQ(YRQ_Status_nok(0), 0);
    EXPECT_EQ(YRQ_Status_nok(400), 1);
    YRQ_destroy(nullptr);
}

TEST(YRQExports, ImageChecksInOrderWithTheirTexts) {
    const std::string bits =
        "ImageError: bitsPerChannel must be positive and a multiple of 8 (e.g. 8, 16, 24, 32). Unfortunatly YRQ "
        "currently supports only 8 bits per channel";
    const std::string channels =
        "ImageError: YRQ currently supports only 3 image channels (RGB) or 4 image channels (RGBA)";
    std::vector<unsigned char> pixels(4 * 5 * 4, 7);
    struct Case {
        int width, height, channels, bits;
        bool nullPixels;
        std::string text;
    } cases[] = {
        {4, 5, 3, 12, false, bits},
        // Deeper samples pass the multiple-of-8 rule but would be processed as bytes: refused.
        {4, 5, 3, 16, false, bits},
        {4, 5, 3, 32, false, bits},
        {0, 0, 3, 0, false, bits},
        {0, 5, 3, 8, false, "ImageError: Width and Height expected to be greater than 0. Found: 0 and 5\n"},
        {4, 5, 1, 8, true, channels},
        // Pixel counts are 32-bit inside: an image beyond that is refused before anything reads it.
        {65536, 65536, 3, 8, false, "ImageError: The image has more than 2147483647 pixels."},
        {4, 5, 3, 8, true, "ImageError: ImageData is empty/null."},
    };
    Handle engine;
    ASSERT_EQ(YRQ_load_lua_string(engine.h, kGammaProfile), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(YRQ_execute(engine.h, "example", c.nullPixels ? nullptr : pixels.data(), c.width, c.height,
                              c.channels, c.bits),
                  200);
        EXPECT_EQ(engine.text(), c.text);
        EXPECT_EQ(pixels[0], 7);
    }
}

TEST(YRQExports, ExecutesProfilesOnRgbAndRgbaBuffers) {
    Handle engine;
    ASSERT_EQ(YRQ_load_lua_string(engine.h, kGammaProfile), 0);
    for (int channels : {3, 4}) {
        std::vector<unsigned char> pixels(size_t(2 * 2 * channels) + 1, 64);
        pixels.back() = 99;  // one byte past the image: never written
        ASSERT_EQ(YRQ_execute(engine.h, "example", pixels.data(), 2, 2, channels, 8), 0);
        for (int i = 0; i < 2 * 2 * channels; ++i)
            EXPECT_EQ(pixels[size_t(i)], channels == 4 && i % 4 == 3 ? 255 : 127) << i;
        EXPECT_EQ(pixels.back(), 99);
    }
}

TEST(YRQExports, LoadAndProfileFailuresAreLuaErrors) {
    const auto dir = kiln::test::makeTempDir("scripts");
    kiln::test::writeText(dir / "empty.lua", "");
    kiln::test::writeText(dir / "direct.lua", "function direct(img) gamma(img, 2) end");
    const std::string missing = (dir / "missing.lua").string();
    struct Case {
        std::string script;  // a path when it starts with '/'
        int status;
        std::string text;
    } cases[] = {
        {(dir / "empty.lua").string(), 0, ""},
        {(dir / "direct.lua").string(), 0, ""},
        {missing, 100, "LuaError: File does not exists at: " + missing},
        {"", 100, "LuaError: Lua String is Empty"},
        {"profile_bad = 3", 100, "LuaError: Profile 'profile_bad' is not a LuaTable."},
        {"profile_empty = {}", 100, "LuaError: Profile 'profile_empty' has no LuaFunction."},
        {"profile = 3 profile_ok = { function(img) end }", 0, ""},
        {"x = = 1", 100, "LuaError: LuaError: [string \"x = = 1\"]:1: unexpected symbol near '='\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Handle engine;
        int status = !c.script.empty() && c.script[0] == '/' ? YRQ_load_lua_script(engine.h, c.script.c_str())
                                                             : YRQ_load_lua_string(engine.h, c.script.c_str());
        EXPECT_EQ(status, c.status);
        if (status) {
            EXPECT_EQ(engine.text(), c.text);
        }
    }

    Handle engine;
    unsigned char pixels[3] = {64, 64, 64};
    EXPECT_EQ(YRQ_execute(engine.h, "example", pixels, 1, 1, 3, 8), 100);
    EXPECT_EQ(engine.text(), "LuaError: Profile 'example' not found!");
    EXPECT_EQ(YRQ_execute(engine.h, "", pixels, 1, 1, 3, 8), 100);
    EXPECT_EQ(engine.text(), "LuaError: An empty profile cannot be executed.");
    ASSERT_EQ(YRQ_load_lua_string(engine.h, "number = 5 function broken(img) error('no luck') end"), 0);
    EXPECT_EQ(YRQ_execute(engine.h, "number", pixels, 1, 1, 3, 8), 100);
    EXPECT_EQ(YRQ_execute(engine.h, "broken", pixels, 1, 1, 3, 8), 100);
    EXPECT_NE(engine.text().find("no luck\n"), std::string::npos) << engine.text();
    EXPECT_EQ(pixels[0], 64);
}

TEST(YRQExports, HistoryKeepsTheNewestFiftyAndSuccessLeavesIt) {
    Handle engine;
    unsigned char pixels[3] = {1, 2, 3};
    for (int i = 0; i < 51; ++i) YRQ_execute(engine.h, "example", pixels, 0, i, 3, 8);
    const char* newest = YRQ_get_status_description(engine.h);
    EXPECT_STREQ(newest, "ImageError: Width and Height expected to be greater than 0. Found: 0 and 50\n");
    ASSERT_EQ(YRQ_load_lua_string(engine.h, kGammaProfile), 0);
    EXPECT_EQ(YRQ_execute(engine.h, "example", pixels, 1, 1, 3, 8), 0);
    EXPECT_EQ(YRQ_get_status_description(engine.h), newest);
}

namespace {
struct LogSink {
    std::vector<std::string> lines;
    YRQHandle reenter = nullptr;
    int reenteredStatus = -1;
    std::string reenteredText;
};
void collect(const char* text, void* context) {
    auto* sink = static_cast<LogSink*>(context);
    sink->lines.emplace_back(text);
    if (sink->reenter) {
        unsigned char pixel[3] = {0, 0, 0};
        sink->reenteredStatus = YRQ_execute(sink->reenter, "example", pixel, 1, 1, 3, 8);
        sink->reenteredText = YRQ_get_status_description(sink->reenter);
    }
}
}  // namespace

TEST(YRQExports, OperationsLogReachesTheSubscriber) {
    Handle engine;
    ASSERT_EQ(YRQ_load_lua_string(engine.h, kGammaProfile), 0);
    unsigned char pixels[3] = {64, 64, 64};
    LogSink sink;
    YRQ_subscribeToOperationsLog(engine.h, &collect, &sink);
    ASSERT_EQ(YRQ_execute(engine.h, "example", pixels, 1, 1, 3, 8), 0);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"gamma(img, 2.000000)"});
    YRQ_subscribeToOperationsLog(engine.h, nullptr, &sink);
    ASSERT_EQ(YRQ_execute(engine.h, "example", pixels, 1, 1, 3, 8), 0);
    EXPECT_EQ(sink.lines.size(), 1u);
}

TEST(YRQExports, CallbackCallingBackIntoItsHandleIsRefusedNotDeadlocked) {
    Handle engine;
    ASSERT_EQ(YRQ_load_lua_string(engine.h, kGammaProfile), 0);
    LogSink sink;
    sink.reenter = engine.h;
    YRQ_subscribeToOperationsLog(engine.h, &collect, &sink);
    unsigned char pixels[3] = {64, 64, 64};
    EXPECT_EQ(YRQ_execute(engine.h, "example", pixels, 1, 1, 3, 8), 0);
    EXPECT_EQ(sink.reenteredStatus, 400);
    EXPECT_NE(sink.reenteredText.find("deadlock"), std::string::npos) << sink.reenteredText;
    EXPECT_EQ(pixels[0], 127);
    // The handle is still usable afterwards.
    YRQ_subscribeToOperationsLog(engine.h, nullptr, nullptr);
    EXPECT_EQ(YRQ_execute(engine.h, "example", pixels, 1, 1, 3, 8), 0);
}

TEST(YRQExports, OverwrittenEngineGlobalIsReportedAndRestoredByTheNextLoad) {
    Handle engine;
    ASSERT_EQ(YRQ_load_lua_string(engine.h,
                                  "function spoil(img) _lua_operations_userdata = 1 gamma(img, 2) end "
                                  "function lose(img) gamma = nil end "
                                  "function use(img) gamma(img, 2) end"),
              0);
    unsigned char pixels[3] = {64, 64, 64};
    EXPECT_EQ(YRQ_execute(engine.h, "spoil", pixels, 1, 1, 3, 8), 400);
    EXPECT_EQ(engine.text(), "Lua Handle is missing or overwritten");
    EXPECT_EQ(pixels[0], 64);
    EXPECT_EQ(YRQ_execute(engine.h, "lose", pixels, 1, 1, 3, 8), 0);
    EXPECT_EQ(YRQ_execute(engine.h, "use", pixels, 1, 1, 3, 8), 100);
    ASSERT_EQ(YRQ_load_lua_string(engine.h, "x = 1"), 0);
    EXPECT_EQ(YRQ_execute(engine.h, "use", pixels, 1, 1, 3, 8), 0);
    EXPECT_EQ(pixels[0], 127);
}

namespace {
int g_arguments = -1;
int countArguments(lua_State* L) {
    g_arguments = lua_gettop(L);
    return 0;
}
}  // namespace

TEST(YRQExports, CallConvertsRecordsSkipsUnknownTypesAndReportsFailure) {
    unsigned char pixels[2 * 3] = {64, 64, 64, 64, 64, 64};
    YRQValue records[4] = {};
    records[0].type = YRQ_TYPE_FUNCTION;
    records[0].value.fn = &countArguments;
    records[1].type = YRQ_TYPE_INT;
    records[1].value.i = 42;
    records[2].type = 9;
    records[3].type = YRQ_TYPE_IMAGE;
    records[3].value.image = {pixels, 2, 1, 3, 8};
    // pcall(f, 42, img): f sees two arguments, the skipped record is not among them.
    EXPECT_EQ(YRQ_call("pcall", records, 4), 0);
    EXPECT_EQ(g_arguments, 2);
    EXPECT_EQ(YRQ_call("", records, 4), 0);

    YRQValue gammaArgs[3] = {records[3], records[2], {}};
    gammaArgs[2].type = YRQ_TYPE_FLOAT;
    gammaArgs[2].value.f = 2.0f;
    for (int round = 0; round < 2; ++round) EXPECT_EQ(YRQ_call("gamma", gammaArgs, 3), 0);
    EXPECT_EQ(pixels[0], 179) << "64 -> 127 -> 179: the same records work twice";
    EXPECT_EQ(pixels[5], 179);
    EXPECT_EQ(records[3].value.image.width, 2.0);
    // A failed call is no success.
    EXPECT_EQ(YRQ_call("gamma", &records[3], 1), 100);
    EXPECT_EQ(YRQ_call("no_such_function", records, 1), 100);
}

TEST(YRQExports, SharedLibraryExportsTheTenFunctionsOnly) {
    const std::filesystem::path library = std::filesystem::path(KILN_BINARY_DIR) / "bin" / "libyrq.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name : {"YRQ_Status_nok", "YRQ_Status_ok", "YRQ_call", "YRQ_create", "YRQ_destroy",
                             "YRQ_execute", "YRQ_get_status_description", "YRQ_load_lua_script",
                             "YRQ_load_lua_string", "YRQ_subscribeToOperationsLog"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    auto create = reinterpret_cast<YRQHandle (*)()>(dlsym(handle, "YRQ_create"));
    auto destroy = reinterpret_cast<void (*)(YRQHandle)>(dlsym(handle, "YRQ_destroy"));
    YRQHandle engine = create();
    EXPECT_NE(engine, nullptr);
    destroy(engine);
    dlclose(handle);

    KILN_REQUIRE_TOOL("nm");
    auto listed = kiln::test::runTool({"nm", "-D", "--defined-only", library.string()});
    ASSERT_TRUE(listed.ok()) << listed.err;
    std::istringstream lines(listed.out);
    std::string line;
    int exported = 0;
    while (std::getline(lines, line)) {
        if (line.find(" T ") == std::string::npos) continue;
        EXPECT_NE(line.find(" T YRQ_"), std::string::npos) << line;
        ++exported;
    }
    EXPECT_EQ(exported, 10);
}
