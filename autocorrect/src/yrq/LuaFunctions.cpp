// The native functions of profile scripts: argument reading, the core call and the operations-log text of
// every image operation, and the statistics getters.
#include "yrq/LuaFunctions.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <lua.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "LuaGuard.h"
#include "yrq/ImageAnalyzer.h"
#include "yrq/YRQEngine.h"

namespace yrq {

namespace detail {
namespace {
thread_local std::exception_ptr t_failure;
thread_local std::string t_failureText;
}  // namespace

void stashFailure(std::exception_ptr failure, const std::string& text) {
    t_failure = std::move(failure);
    t_failureText = text;
}

std::exception_ptr takeFailure(const std::string& errorText) {
    std::exception_ptr failure;
    if (t_failure && errorText == t_failureText) failure = t_failure;
    clearFailure();
    return failure;
}

void clearFailure() {
    t_failure = nullptr;
    t_failureText.clear();
}
}  // namespace detail

namespace {

// C++ failures of a native function become a Lua error whose text the host recognises after the protected call.
template <lua_CFunction F>
int guarded(lua_State* L) {
    std::string text;
    try {
        return F(L);
    } catch (const std::exception& e) {
        text = e.what();
        detail::stashFailure(std::current_exception(), text);
    }
    lua_pushlstring(L, text.data(), text.size());
    return lua_error(L);
}

std::string F(double x) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", x);
    return buffer;
}

std::string I(long long n) { return std::to_string(n); }

std::string S(float x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

const char* B(bool b) { return b ? "true" : "false"; }

float single(double x) {
    if (x > double(FLT_MAX)) return HUGE_VALF;
    if (x < -double(FLT_MAX)) return -HUGE_VALF;
    return static_cast<float>(x);
}

// Truncation toward zero, limited to the range of int (a script may pass any number).
int truncated(double x) {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(x);
}

Image& imageOf(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_getfield(L, 1, "ptr");
    void* ptr = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    if (!Image::isLive(ptr)) luaL_argerror(L, 1, "the table's field 'ptr' holds no image");
    return *static_cast<Image*>(ptr);
}


// The operations' shared path: the image, then the engine, then the core, then the log.
#define YRQ_OPERATION(NAME, ...)                                  \
    Image& image = imageOf(L);                                    \
    YRQEngine* engine = YRQEngine::engineFromLua(L);              \
    engine->processor().NAME(image __VA_OPT__(, ) __VA_ARGS__);

template <void (ImageProcessor::*Op)(Image&, float)>
int strengthCurve(lua_State* L, const char* name) {
    luaL_checktype(L, 1, LUA_TTABLE);
    double amount = luaL_checknumber(L, 2);
    Image& image = imageOf(L);
    YRQEngine* engine = YRQEngine::engineFromLua(L);
    (engine->processor().*Op)(image, single(amount));
    engine->appendOperation(std::string(name) + "(img, " + F(amount) + ")");
    return 0;
}

int l_darks_curve(lua_State* L) { return strengthCurve<&ImageProcessor::darks_curve>(L, "darks_curve"); }
int l_highlights_curve(lua_State* L) {
    return strengthCurve<&ImageProcessor::highlights_curve>(L, "highlights_curve");
}
int l_lights_curve(lua_State* L) { return strengthCurve<&ImageProcessor::lights_curve>(L, "lights_curve"); }
int l_midtones_curve(lua_State* L) { return strengthCurve<&ImageProcessor::midtones_curve>(L, "midtones_curve"); }
int l_s_curve(lua_State* L) { return strengthCurve<&ImageProcessor::s_curve>(L, "s_curve"); }
int l_shadows_curve(lua_State* L) { return strengthCurve<&ImageProcessor::shadows_curve>(L, "shadows_curve"); }
int l_shadows_curve2(lua_State* L) { return strengthCurve<&ImageProcessor::shadows_curve2>(L, "shadows_curve2"); }

int l_linear_contrast_stretch(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int n = lua_gettop(L);
    double low = luaL_checknumber(L, 2), high = luaL_checknumber(L, 3);
    bool absolute = false;
    int channel = 0;
    if (n == 4 || n == 5) {
        luaL_checktype(L, 4, LUA_TBOOLEAN);
        absolute = lua_toboolean(L, 4);
    }
    if (n == 5) channel = truncated(luaL_checknumber(L, 5));
    YRQ_OPERATION(linear_contrast_stretch, single(low), single(high), absolute, channel)
    engine->appendOperation("linear_contrast_stretch(img, " + F(low) + ", " + F(high) + ", " + B(absolute) + ", " +
                            I(channel) + ")");
    return 0;
}

int l_hue(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    float shift = single(luaL_checknumber(L, 2));
    YRQ_OPERATION(hue, shift)
    engine->appendOperation("hue(img, " + F(shift) + ")");
    return 0;
}

int l_saturation(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    float amount = single(luaL_checknumber(L, 2));
    bool proportional = lua_gettop(L) == 3 ? lua_toboolean(L, 3) != 0 : true;
    YRQ_OPERATION(saturation, amount, proportional)
    engine->appendOperation("saturation(img, " + F(amount) + "," + B(proportional) + ")");
    return 0;
}

int l_gamma(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    float g = single(luaL_checknumber(L, 2));
    YRQ_OPERATION(gamma, g)
    engine->appendOperation("gamma(img, " + F(g) + ")");
    return 0;
}

int l_exposure(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    float percent = single(luaL_checknumber(L, 2));
    float factor = percent / 100.0f + 1.0f;
    YRQ_OPERATION(exposure, factor)
    engine->appendOperation("exposure(img, " + F(percent) + ")");
    return 0;
}

int l_custom_curve(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TTABLE);
    std::vector<float> values;
    lua_pushnil(L);
    while (lua_next(L, 2) != 0) {
        values.push_back(single(lua_tonumberx(L, -1, nullptr)));
        lua_pop(L, 1);
    }
    // A trailing value without its partner is no point.
    std::vector<std::pair<float, float>> points;
    for (size_t i = 0; i + 1 < values.size(); i += 2) points.emplace_back(values[i], values[i + 1]);
    YRQ_OPERATION(custom_curve, points)
    std::string text = "custom_curve(img, {";
    for (size_t i = 0; i < points.size(); ++i)
        text += (i ? ", " : "") + S(points[i].first) + ", " + S(points[i].second);
    engine->appendOperation(text + "})");
    return 0;
}

int l_custom_kernel(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checktype(L, 2, LUA_TTABLE);
    std::vector<std::vector<float>> rows;
    lua_pushnil(L);
    while (lua_next(L, 2) != 0) {
        if (lua_istable(L, -1)) {
            std::vector<float> row;
            int rowIndex = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, rowIndex) != 0) {
                row.push_back(single(lua_tonumberx(L, -1, nullptr)));
                lua_pop(L, 1);
            }
            rows.push_back(std::move(row));
        }
        lua_pop(L, 1);
    }
    if (rows.empty() || rows[0].empty()) luaL_argerror(L, 2, "the kernel needs at least one row with a value");
    for (const auto& row : rows)
        if (row.size() != rows[0].size()) luaL_argerror(L, 2, "every kernel row must be as long as the first");
    YRQ_OPERATION(custom_kernel, rows)
    std::string text = "custom_kernel(img, { ";
    for (size_t r = 0; r < rows.size(); ++r) {
        text += r ? ", {" : "{";
        for (size_t c = 0; c < rows[r].size(); ++c) text += (c ? ", " : "") + S(rows[r][c]);
        text += "}";
    }
    engine->appendOperation(text + " })");
    return 0;
}

int l_white_balance(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int n = lua_gettop(L);
    std::string method = "grayworld";
    bool check = true;
    float low = 0.005f, high = 0.005f;
    if (n == 2) {
        if (lua_type(L, 2) == LUA_TSTRING) {
            method = lua_tostring(L, 2);
        } else {
            luaL_checktype(L, 2, LUA_TBOOLEAN);
            check = lua_toboolean(L, 2);
        }
    } else if (n == 3) {
        method = luaL_checkstring(L, 2);
        luaL_checktype(L, 3, LUA_TBOOLEAN);
        check = lua_toboolean(L, 3);
    } else if (n == 4) {
        method = luaL_checkstring(L, 2);
        low = single(luaL_checknumber(L, 3));
        high = single(luaL_checknumber(L, 4));
    } else if (n == 5) {
        method = luaL_checkstring(L, 2);
        luaL_checktype(L, 3, LUA_TBOOLEAN);
        check = lua_toboolean(L, 3);
        low = single(luaL_checknumber(L, 4));
        high = single(luaL_checknumber(L, 5));
    }
    Image& image = imageOf(L);
    YRQEngine* engine = YRQEngine::engineFromLua(L);
    bool changed = false;
    if (method == "grayworld")
        changed = engine->processor().grayWorld(image, check);
    else if (method == "simplest")
        changed = engine->processor().simplestBalance(image, check, low, high);
    if (!changed) return 0;
    std::string text = "white_balance(img, \"" + method + "\"," + B(check);
    if (method == "simplest") text += ", " + F(low) + ", " + F(high);
    engine->appendOperation(text + ")");
    image.analyzer()->reset();
    return 0;
}

int l_median_filter(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int size = 3;
    if (lua_gettop(L) == 2) size = truncated(luaL_checknumber(L, 2));
    luaL_argcheck(L, size >= 1 && size <= 255, 2, "the window side must be 1 to 255");
    YRQ_OPERATION(median_filter, size)
    engine->appendOperation("median_filter(img, " + I(size) + ")");
    return 0;
}

int l_gaussian_blur(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int n = lua_gettop(L);
    double size = 3;
    float sigma = 1;
    if (n == 2) {
        size = luaL_checknumber(L, 2);
    } else if (n == 3) {
        size = truncated(luaL_checknumber(L, 2));
        sigma = single(luaL_checknumber(L, 3));
    }
    luaL_argcheck(L, sigma > 0, 3, "sigma must be greater than 0");
    YRQ_OPERATION(gaussian_blur, truncated(size), sigma)
    engine->appendOperation("gaussian_blur(img, " + F(size) + "," + F(sigma) + ")");
    return 0;
}

int l_sharpen(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    double strength = 1;
    if (lua_gettop(L) == 2) strength = luaL_checknumber(L, 2);
    YRQ_OPERATION(sharpen, single(strength))
    engine->appendOperation("sharpen(img, " + F(strength) + ")");
    return 0;
}

int l_unsharp_masking(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    YRQ_OPERATION(unsharp_masking)
    engine->appendOperation("unsharp_masking(img)");
    return 0;
}

int l_box_blur(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    double length = 3;
    if (lua_gettop(L) == 2) length = luaL_checknumber(L, 2);
    YRQ_OPERATION(box_blur, truncated(length))
    engine->appendOperation("box_blur(img, " + F(length) + ")");
    return 0;
}

int l_temperature(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    int kelvin = truncated(luaL_checknumber(L, 2));
    YRQ_OPERATION(temperature, kelvin)
    engine->appendOperation("temperature(img, " + I(kelvin) + ")");
    return 0;
}

int l_specialized_s_curve(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    double a = luaL_checknumber(L, 2), b = luaL_checknumber(L, 3);
    YRQ_OPERATION(specialized_s_curve, single(a), single(b))
    engine->appendOperation("specialized_s_curve(img, " + F(a) + ", " + F(b) + ")");
    return 0;
}

template <typename T, T (ImageAnalyzer::*Getter)()>
int statistic(lua_State* L) {
    Image& image = imageOf(L);
    lua_pushnumber(L, static_cast<double>((image.analyzer()->*Getter)()));
    return 1;
}

int l_reset_analyzer(lua_State* L) {
    imageOf(L).analyzer()->reset();
    return 0;
}

#define YRQ_D(name, getter) {#name, &guarded<&statistic<double, &ImageAnalyzer::getter>>}
#define YRQ_I(name, getter) {#name, &guarded<&statistic<int, &ImageAnalyzer::getter>>}
#define YRQ_OP(name) {#name, &guarded<&l_##name>}

const luaL_Reg kFunctions[] = {
    YRQ_OP(linear_contrast_stretch), YRQ_OP(hue), YRQ_OP(saturation), YRQ_OP(gamma), YRQ_OP(exposure),
    YRQ_OP(shadows_curve), YRQ_OP(shadows_curve2), YRQ_OP(lights_curve), YRQ_OP(midtones_curve),
    YRQ_OP(custom_curve), YRQ_OP(s_curve), YRQ_OP(highlights_curve), YRQ_OP(darks_curve), YRQ_OP(white_balance),
    YRQ_OP(median_filter), YRQ_OP(gaussian_blur), YRQ_OP(sharpen), YRQ_OP(unsharp_masking), YRQ_OP(box_blur),
    YRQ_OP(custom_kernel), YRQ_OP(temperature), YRQ_OP(specialized_s_curve),
    YRQ_D(mean_r, meanR), YRQ_D(mean_g, meanG), YRQ_D(mean_b, meanB), YRQ_D(mean_l, meanL),
    YRQ_D(std_r, stdR), YRQ_D(std_g, stdG), YRQ_D(std_b, stdB), YRQ_D(std_l, stdL),
    YRQ_D(var_r, varR), YRQ_D(var_g, varG), YRQ_D(var_b, varB), YRQ_D(var_l, varL),
    YRQ_I(min_r, minR), YRQ_I(min_g, minG), YRQ_I(min_b, minB), YRQ_I(min_l, minL),
    YRQ_I(max_r, maxR), YRQ_I(max_g, maxG), YRQ_I(max_b, maxB), YRQ_I(max_l, maxL),
    YRQ_I(quantile25r, q25R), YRQ_I(quantile25g, q25G), YRQ_I(quantile25b, q25B), YRQ_I(quantile25l, q25L),
    YRQ_I(quantile50r, q50R), YRQ_I(quantile50g, q50G), YRQ_I(quantile50b, q50B), YRQ_I(quantile50l, q50L),
    YRQ_I(quantile75r, q75R), YRQ_I(quantile75g, q75G), YRQ_I(quantile75b, q75B), YRQ_I(quantile75l, q75L),
    YRQ_D(contrast, contrast), YRQ_D(contrast_rms, contrastRms),
    YRQ_D(max_s, maxS), YRQ_D(min_s, minS), YRQ_D(mean_s, meanS),
    YRQ_D(max_v, maxV), YRQ_D(min_v, minV), YRQ_D(mean_v, meanV),
    YRQ_OP(reset_analyzer),
};

}  // namespace

void registerImageFunctions(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    for (const luaL_Reg& f : kFunctions) {
        lua_pushstring(L, f.name);
        lua_pushcfunction(L, f.func);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

int imageFunctionCount() { return int(sizeof kFunctions / sizeof kFunctions[0]); }

}  // namespace yrq
