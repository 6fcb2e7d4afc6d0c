// The Lua profile host: a sandboxed Lua 5.3 state (base, string, table and math only, text chunks only, a heap
// limit and a wall-clock limit), script loading, profile registration and execution, and the status history.
#include "yrq/YRQEngine.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>
#include <cstdlib>
#include <lua.hpp>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "LuaGuard.h"
#include "yrq/LuaFunctions.h"

namespace yrq {

int YRQLuaException::status() const {
    if (engine) engine->recordStatus("LuaError: " + message);
    return YRQ_STATUS_LUA_ERROR;
}

int YRQImageException::status() const {
    if (engine) engine->recordStatus("ImageError: " + message);
    return YRQ_STATUS_IMAGE_ERROR;
}

void HandleMutex::lock() {
    if (heldByCurrentThread())
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    m_mutex.lock();
    m_owner.store(std::this_thread::get_id());
}

void HandleMutex::unlock() {
    m_owner.store(std::thread::id{});
    m_mutex.unlock();
}

struct LuaSandbox {
    static void* allocate(void* ud, void* block, size_t oldSize, size_t newSize) {
        auto* engine = static_cast<YRQEngine*>(ud);
        size_t old = block ? oldSize : 0;
        if (newSize == 0) {
            std::free(block);
            engine->m_heapUsed -= old;
            return nullptr;
        }
        if (newSize > old && engine->m_heapUsed - old + newSize > engine->m_heapLimit) return nullptr;
        void* grown = std::realloc(block, newSize);
        if (grown) engine->m_heapUsed = engine->m_heapUsed - old + newSize;
        return grown;
    }

    static void clockHook(lua_State* L, lua_Debug*) {
        YRQEngine* engine = *static_cast<YRQEngine**>(lua_getextraspace(L));
        if (std::chrono::steady_clock::now() > engine->m_deadline) {
            // From now on every instruction fails, so a script cannot swallow the error with pcall and go on.
            lua_sethook(L, clockHook, LUA_MASKCOUNT, 1);
            luaL_error(L, "the script ran longer than its time limit");
        }
    }

    // load() of the base library, restricted to text chunks.
    static int textLoad(lua_State* L) {
        const int args = lua_gettop(L) >= 4 ? 4 : 3;
        lua_settop(L, args);
        lua_pushliteral(L, "t");
        lua_replace(L, 3);
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, args, LUA_MULTRET);
        return lua_gettop(L);
    }

    // setmetatable() of the base library without finalizers: Lua runs __gc functions with hooks off, so the
    // time limit could not stop one that never ends.
    static int safeSetmetatable(lua_State* L) {
        if (lua_type(L, 2) == LUA_TTABLE) {
            lua_pushliteral(L, "__gc");
            if (lua_rawget(L, 2) != LUA_TNIL) return luaL_error(L, "finalizers (__gc) are not available to scripts");
            lua_pop(L, 1);
        }
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, lua_gettop(L) - 1, 1);
        return 1;
    }

    struct Work {
        const std::function<void()>* body;
        std::exception_ptr failure;
    };

    // Runs host code that touches the state inside a protected call: a memory error or a finalizer's error
    // raised there must not reach Lua's panic handler, which would end the process.
    static int trampoline(lua_State* L) {
        auto* work = static_cast<Work*>(lua_touserdata(L, 1));
        lua_settop(L, 0);
        try {
            (*work->body)();
        } catch (const std::exception&) {
            work->failure = std::current_exception();
        }
        return 0;
    }
};

namespace {
std::string errorText(lua_State* L) {
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) return lua_tostring(L, -1);
    return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}
}  // namespace

YRQEngine::YRQEngine() : YRQEngine(std::thread::hardware_concurrency()) {}

YRQEngine::YRQEngine(unsigned workers) : m_processor(workers) { openSandbox(); }

YRQEngine::~YRQEngine() {
    if (m_lua) {
        // Finalizers a script left behind run at close; they get no more time than a profile would.
        startClock();
        lua_close(m_lua);
    }
}

void YRQEngine::openSandbox() {
    m_lua = lua_newstate(&LuaSandbox::allocate, this);
    if (!m_lua) throw std::bad_alloc();
    *static_cast<YRQEngine**>(lua_getextraspace(m_lua)) = this;
    startClock();
    luaL_requiref(m_lua, "_G", luaopen_base, 1);
    luaL_requiref(m_lua, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(m_lua, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(m_lua, LUA_MATHLIBNAME, luaopen_math, 1);
    lua_settop(m_lua, 0);
    // No file access from scripts, and no byte code.
    lua_pushnil(m_lua);
    lua_setglobal(m_lua, "dofile");
    lua_pushnil(m_lua);
    lua_setglobal(m_lua, "loadfile");
    lua_getglobal(m_lua, "load");
    lua_pushcclosure(m_lua, &LuaSandbox::textLoad, 1);
    lua_setglobal(m_lua, "load");
    lua_getglobal(m_lua, "setmetatable");
    lua_pushcclosure(m_lua, &LuaSandbox::safeSetmetatable, 1);
    lua_setglobal(m_lua, "setmetatable");
    lua_getglobal(m_lua, LUA_STRLIBNAME);
    lua_pushnil(m_lua);
    lua_setfield(m_lua, -2, "dump");
    lua_settop(m_lua, 0);
}

void YRQEngine::runProtected(const std::function<void()>& body) {
    if (m_inProtected) {
        body();
        return;
    }
    LuaSandbox::Work work{&body, nullptr};
    m_inProtected = true;
    lua_settop(m_lua, 0);
    lua_pushcfunction(m_lua, &LuaSandbox::trampoline);
    lua_pushlightuserdata(m_lua, &work);
    int result = lua_pcall(m_lua, 1, 0, 0);
    m_inProtected = false;
    std::string error = result == LUA_OK ? std::string() : errorText(m_lua);
    lua_settop(m_lua, 0);
    if (work.failure) std::rethrow_exception(work.failure);
    if (result == LUA_ERRMEM) throw std::bad_alloc();
    if (result != LUA_OK) throw YRQLuaException(error, this);
}

void YRQEngine::setScriptLimits(std::chrono::milliseconds time, size_t heapBytes) {
    m_timeLimit = time;
    m_heapLimit = heapBytes;
}

void YRQEngine::startClock() {
    m_deadline = std::chrono::steady_clock::now() + m_timeLimit;
    lua_sethook(m_lua, &LuaSandbox::clockHook, LUA_MASKCOUNT, 1000);
}

bool YRQEngine::protectedCall(int arguments, std::string& error) {
    detail::clearFailure();
    startClock();
    int result = lua_pcall(m_lua, arguments, 0, 0);
    if (result == LUA_OK) {
        detail::clearFailure();
        return true;
    }
    error = errorText(m_lua);
    if (std::exception_ptr failure = detail::takeFailure(error)) {
        lua_settop(m_lua, 0);
        std::rethrow_exception(failure);
    }
    if (result == LUA_ERRMEM) {
        lua_settop(m_lua, 0);
        throw std::bad_alloc();
    }
    return false;
}

void YRQEngine::getGlobal(const char* name) {
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(m_lua, name);
    lua_rawget(m_lua, -2);
    lua_remove(m_lua, -2);
}

void YRQEngine::setGlobal(const char* name) {
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(m_lua, name);
    lua_pushvalue(m_lua, -3);
    lua_rawset(m_lua, -3);
    lua_pop(m_lua, 2);
}

// Compiles and runs a chunk of text; answers the Lua error text, or nothing when it ran.
static std::optional<std::string> runChunk(YRQEngine& engine, lua_State* L, const char* text,
                                           bool (YRQEngine::*call)(int, std::string&)) {
    std::string error;
    int loaded = luaL_loadbufferx(L, text, std::strlen(text), text, "t");
    if (loaded == LUA_ERRMEM) throw std::bad_alloc();
    if (loaded != LUA_OK) return errorText(L);
    if ((engine.*call)(0, error)) return std::nullopt;
    return error;
}

void YRQEngine::loadLuaScript(const std::string& path) {
    std::lock_guard<HandleMutex> lock(m_mutex);
    if (!m_lua) throw YRQLuaException("Lua Interpreter not initialized. Do you call YRQ_create()?", this);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw YRQLuaException("File does not exists at: " + path, this);
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) throw YRQLuaException("Empty File at: " + path, this);
    std::unique_ptr<char, void (*)(void*)> text(static_cast<char*>(std::malloc(size_t(size) + 1)), &std::free);
    if (!text) throw YRQLuaException("Empty File at: " + path, this);
    size_t got = std::fread(text.get(), 1, size_t(size), file.get());
    if (got != size_t(size) || std::ferror(file.get())) throw YRQLuaException("Empty File at: " + path, this);
    text.get()[size] = 0;
    file.reset();
    runProtected([&] {
        if (auto error = runChunk(*this, m_lua, text.get(), &YRQEngine::protectedCall)) {
            lua_settop(m_lua, 0);
            throw YRQLuaException("Error Loading Lua Script at: " + path + "\nLuaError: " + *error + "\n", this);
        }
        registerFunctions();
    });
}

void YRQEngine::loadLuaString(const std::string& script) {
    std::lock_guard<HandleMutex> lock(m_mutex);
    if (!m_lua) throw YRQLuaException("Lua Interpreter not initialized. Do you call YRQ_create()?", this);
    if (script.empty()) throw YRQLuaException("Lua String is Empty", this);
    runProtected([&] {
        if (auto error = runChunk(*this, m_lua, script.c_str(), &YRQEngine::protectedCall)) {
            lua_settop(m_lua, 0);
            throw YRQLuaException("LuaError: " + *error + "\n", this);
        }
        registerFunctions();
    });
}

void YRQEngine::registerFunctions() {
    runProtected([&] {
        lua_pushlightuserdata(m_lua, this);
        setGlobal("_lua_operations_userdata");
        registerImageFunctions(m_lua);
    });
}

void YRQEngine::registerProfiles() {
    std::lock_guard<HandleMutex> lock(m_mutex);
    runProtected([&] {
        lua_State* L = m_lua;
        lua_settop(L, 0);
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        // Collected first: giving a new key a value while lua_next walks the same table is not allowed.
        std::vector<std::string> keys;
        lua_pushnil(L);
        while (lua_next(L, 1) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                size_t length = 0;
                const char* key = lua_tolstring(L, -2, &length);
                if (length >= 8 && std::memcmp(key, "profile_", 8) == 0) keys.emplace_back(key, length);
            }
            lua_pop(L, 1);
        }
        for (const std::string& key : keys) {
            getGlobal(key.c_str());
            if (!lua_istable(L, -1)) throw YRQLuaException("Profile '" + key + "' is not a LuaTable.", this);
            bool found = false;
            int table = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, table) != 0) {
                if (lua_isfunction(L, -1)) {
                    lua_pushvalue(L, -1);
                    setGlobal(key.c_str() + 8);
                    found = true;
                }
                lua_pop(L, 1);
            }
            if (!found) throw YRQLuaException("Profile '" + key + "' has no LuaFunction.", this);
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
    });
}

void YRQEngine::pushImageTable(const YRQImageDesc& image) {
    lua_createtable(m_lua, 0, 4);
    const std::pair<const char*, double> numbers[] = {{"width", image.width},
                                                      {"height", image.height},
                                                      {"channels", image.channels},
                                                      {"bits_per_channel", image.bits_per_channel}};
    for (const auto& [key, value] : numbers) {
        lua_pushstring(m_lua, key);
        lua_pushnumber(m_lua, value);
        lua_settable(m_lua, -3);
    }
    lua_pushstring(m_lua, "ptr");
    lua_pushlightuserdata(m_lua, image.ptr);
    lua_settable(m_lua, -3);
}

void YRQEngine::executeProfile(const std::string& name, const YRQImageDesc& image) {
    std::lock_guard<HandleMutex> lock(m_mutex);
    if (name.empty()) throw YRQLuaException("An empty profile cannot be executed.", this);
    runProtected([&] {
        lua_settop(m_lua, 0);
        getGlobal(name.c_str());
        if (lua_isnil(m_lua, -1)) throw YRQLuaException("Profile '" + name + "' not found!", this);
        pushImageTable(image);
        std::string error;
        if (!protectedCall(1, error)) throw YRQLuaException(error + "\n", this);
    });
}

void YRQEngine::callFunction(const std::string& name, const YRQValue* records, int count) {
    std::lock_guard<HandleMutex> lock(m_mutex);
    if (name.empty()) return;
    std::vector<std::unique_ptr<Image>> images;
    runProtected([&] {
        luaL_checkstack(m_lua, count + 8, "too many arguments");
        getGlobal(name.c_str());
        int pushed = 0;
        for (int i = 0; i < count; ++i) {
            const YRQValue& record = records[i];
            switch (record.type) {
                case YRQ_TYPE_INT: lua_pushinteger(m_lua, record.value.i); break;
                case YRQ_TYPE_FLOAT: lua_pushnumber(m_lua, double(record.value.f)); break;
                case YRQ_TYPE_STRING: lua_pushstring(m_lua, record.value.s ? record.value.s : ""); break;
                case YRQ_TYPE_POINTER: lua_pushlightuserdata(m_lua, record.value.p); break;
                case YRQ_TYPE_FUNCTION: lua_pushcfunction(m_lua, record.value.fn); break;
                case YRQ_TYPE_IMAGE: {
                    const YRQImageDesc& desc = record.value.image;
                    if (!(desc.width >= 1 && desc.height >= 1 && desc.width * desc.height <= 2147483647.0) ||
                        desc.ptr == nullptr)
                        throw YRQImageException("The image argument needs pixels and a size of at least 1 x 1.",
                                                this);
                    auto image = std::make_unique<Image>(uint32_t(desc.width), uint32_t(desc.height), 0,
                                                         static_cast<uint8_t*>(desc.ptr));
                    image->bitsPerChannel = 8;
                    image->setSourceName(":memory:");
                    YRQImageDesc own = desc;
                    own.ptr = image.get();
                    images.push_back(std::move(image));
                    pushImageTable(own);
                    break;
                }
                default: continue;
            }
            ++pushed;
        }
        std::string error;
        if (!protectedCall(pushed, error)) throw YRQLuaException(error + "\n", this);
    });
}

YRQEngine* YRQEngine::engineFromLua(lua_State* L) {
    YRQEngine* own = *static_cast<YRQEngine**>(lua_getextraspace(L));
    own->getGlobal("_lua_operations_userdata");
    void* engine = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
    lua_pop(L, 1);
    // A script can plant any light userdata it got from us; only this state's own engine is accepted.
    if (engine == nullptr || engine != own) throw std::runtime_error("Lua Handle is missing or overwritten");
    return own;
}

void YRQEngine::recordStatus(const std::string& text) {
    auto append = [&] {
        m_status.push_back(text);
        if (m_status.size() > historyLimit) m_status.pop_front();
    };
    if (m_mutex.heldByCurrentThread()) {
        append();
        return;
    }
    std::lock_guard<HandleMutex> lock(m_mutex);
    append();
}

const char* YRQEngine::statusDescription() {
    static const char none[] = "";
    if (m_mutex.heldByCurrentThread()) return m_status.empty() ? none : m_status.back().c_str();
    std::lock_guard<HandleMutex> lock(m_mutex);
    return m_status.empty() ? none : m_status.back().c_str();
}

void YRQEngine::appendOperation(const std::string& text) {
    m_operations.push_back(text);
    if (m_operations.size() > historyLimit) m_operations.pop_front();
    if (m_subscribed && m_callback) m_callback(m_operations.back().c_str(), m_context);
}

void YRQEngine::subscribe(YRQLogCallback callback, void* context) {
    m_callback = callback;
    m_context = context;
    m_subscribed = callback != nullptr;
}

int statusOf(YRQEngine& engine, const std::function<void()>& work) {
    try {
        try {
            work();
            return YRQ_STATUS_OK;
        } catch (const YRQException& e) {
            return e.status();
        } catch (const std::bad_alloc& e) {
            engine.recordStatus(e.what());
            return YRQ_STATUS_OUT_OF_MEMORY;
        } catch (const std::exception& e) {
            engine.recordStatus(e.what());
            return YRQ_STATUS_OTHER;
        } catch (...) {
            engine.recordStatus("no description available");
            return YRQ_STATUS_OTHER;
        }
    } catch (...) {
        // Recording the text itself failed (memory exhausted): the code still tells the caller.
        return YRQ_STATUS_OUT_OF_MEMORY;
    }
}

}  // namespace yrq
