// The functions profiles call: argument forms and defaults, the operations-log texts, refusals, and the cached
// statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yrq/LuaFunctions.h"
#include "yrq/YRQ.h"

namespace {

void collect(const char* text, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(text); }

struct ProfileRun {
    int status;
    std::string text;
    std::vector<std::string> log;
    std::vector<unsigned char> pixels;
};

// Runs `body` as a profile over a 4 x 4 RGB image of a gentle ramp.
ProfileRun runProfile(const std::string& body) {
    YRQHandle engine = YRQ_create();
    ProfileRun run;
    run.pixels.resize(4 * 4 * 3);
    for (size_t i = 0; i < run.pixels.size(); ++i) run.pixels[i] = static_cast<unsigned char>(40 + i * 3);
    EXPECT_EQ(YRQ_load_lua_string(engine, ("function t(img) " + body + " end").c_str()), 0)
        << YRQ_get_status_description(engine);
    YRQ_subscribeToOperationsLog(engine, &collect, &run.log);
    run.status = YRQ_execute(engine, "t", run.pixels.data(), 4, 4, 3, 8);
    run.text = run.status ? YRQ_get_status_description(engine) : "";
    YRQ_destroy(engine);
    return run;
}

}  // namespace

TEST(LuaFunctions, AllSixtyThreeAreRegistered) {
    EXPECT_EQ(yrq::imageFunctionCount(), 63);
    ProfileRun run = runProfile(
        "for _, n in ipairs({'linear_contrast_stretch', 'specialized_s_curve', 'mean_v', 'contrast_rms', "
        "'quantile75l', 'reset_analyzer', 'white_balance'}) do assert(type(_G[n]) == 'function', n) end");
    EXPECT_EQ(run.status, 0) << run.text;
}

TEST(LuaFunctions, OperationsLogTheirCallsWithTheirDefaults) {
    struct Case {
        std::string call, log;
    } cases[] = {
        {"box_blur(img)", "box_blur(img, 3.000000)"},
        {"box_blur(img, 2.7)", "box_blur(img, 2.700000)"},
        {"gaussian_blur(img, 2.7)", "gaussian_blur(img, 2.700000,1.000000)"},
        {"gaussian_blur(img, 2.7, 1.5)", "gaussian_blur(img, 2.000000,1.500000)"},
        {"exposure(img, 50)", "exposure(img, 50.000000)"},
        {"median_filter(img, 5.9)", "median_filter(img, 5)"},
        {"temperature(img, -12.7)", "temperature(img, -12)"},
        {"saturation(img, 0.5)", "saturation(img, 0.500000,true)"},
        {"saturation(img, 0.5, nil)", "saturation(img, 0.500000,false)"},
        {"linear_contrast_stretch(img, 0.01, 0.99)", "linear_contrast_stretch(img, 0.010000, 0.990000, false, 0)"},
        {"linear_contrast_stretch(img, 10, 200, true, 2.9)",
         "linear_contrast_stretch(img, 10.000000, 200.000000, true, 2)"},
        {"custom_kernel(img, {{0, -1, 0}, {-1, 5, -1}, {0, -1, 0}})",
         "custom_kernel(img, { {0, -1, 0}, {-1, 5, -1}, {0, -1, 0} })"},
        {"custom_curve(img, {0, 0, 0.5, 0.6, 1, 1})", "custom_curve(img, {0, 0, 0.5, 0.6, 1, 1})"},
        {"gamma(img, 1.2, 'ignored')", "gamma(img, 1.200000)"},
        {"hue(img, 30)", "hue(img, 30.000000)"},
        {"sharpen(img)", "sharpen(img, 1.000000)"},
        {"unsharp_masking(img)", "unsharp_masking(img)"},
        {"s_curve(img, 0.25)", "s_curve(img, 0.250000)"},
        {"specialized_s_curve(img, 2, 0.5)", "specialized_s_curve(img, 2.000000, 0.500000)"},
        {"white_balance(img, 'simplest', false)", "white_balance(img, \"simplest\",false, 0.005000, 0.005000)"},
        {"white_balance(img, 'grayworld', false)", "white_balance(img, \"grayworld\",false)"},
        {"white_balance(img, 'Simplest')", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ProfileRun run = runProfile(c.call);
        EXPECT_EQ(run.status, 0) << run.text;
        EXPECT_EQ(run.log, c.log.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.log});
    }
}

TEST(LuaFunctions, BadArgumentsEndTheProfileWithoutTouchingPixels) {
    struct Case {
        std::string call, textPart;
    } cases[] = {
        {"white_balance(img, 3)", "bad argument #2 to 'white_balance'"},
        {"gamma(3, 2)", "bad argument #1 to 'gamma'"},
        {"gamma(img)", "bad argument #2 to 'gamma'"},
        {"custom_kernel(img, {{1, 1, 1}, {1}, {1, 1, 1}})", "as long as the first"},
        {"custom_kernel(img, {})", "at least one row"},
        {"median_filter(img, 0)", "window side"},
        {"gaussian_blur(img, 3, 0)", "sigma"},
        {"gamma({ptr = 5}, 2)", "holds no image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ProfileRun untouched = runProfile("");
        ProfileRun run = runProfile(c.call);
        EXPECT_EQ(run.status, 100);
        EXPECT_NE(run.text.find(c.textPart), std::string::npos) << run.text;
        EXPECT_EQ(run.pixels, untouched.pixels);
        EXPECT_TRUE(run.log.empty());
    }
}

TEST(LuaFunctions, StatisticsAreCachedUntilReset) {
    ProfileRun run = runProfile(
        "local before = mean_r(img) gamma(img, 2) assert(mean_r(img) == before, 'cached') "
        "reset_analyzer(img) assert(mean_r(img) > before, 'recounted') "
        "assert(min_r(img) <= quantile25r(img) and quantile25r(img) <= quantile50r(img)) "
        "assert(quantile50r(img) <= quantile75r(img) and quantile75r(img) <= max_r(img) + 1) "
        "assert(std_l(img) >= 0 and var_g(img) >= 0 and contrast(img) > 0 and contrast_rms(img) > 0) "
        "assert(min_s(img) <= mean_s(img) and mean_s(img) <= max_s(img)) "
        "assert(min_v(img) <= mean_v(img) and mean_v(img) <= max_v(img))");
    EXPECT_EQ(run.status, 0) << run.text;
}
