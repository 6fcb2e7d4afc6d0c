// One engine instance behind a YRQHandle: a sandboxed Lua state, the status history, the operations log and the
// image processor with its worker pool.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "yrq/ImageProcessor.h"
#include "yrq/YRQ.h"

struct lua_State;

namespace yrq {

class YRQEngine;

class YRQException : public std::exception {
public:
    YRQException(std::string text, YRQEngine* owner) : message(std::move(text)), engine(owner) {}
    const char* what() const noexcept override { return message.c_str(); }
    // Records the status text in the engine's history and answers the status code.
    virtual int status() const = 0;

    std::string message;
    YRQEngine* engine;
};

class YRQLuaException : public YRQException {
public:
    using YRQException::YRQException;
    int status() const override;
};

class YRQImageException : public YRQException {
public:
    using YRQException::YRQException;
    int status() const override;
};

// A non-recursive lock that knows its owner: locking it again from the owning thread (a log callback calling
// back into its own handle) reports resource_deadlock_would_occur instead of hanging.
class HandleMutex {
public:
    void lock();
    void unlock();
    bool heldByCurrentThread() const { return m_owner.load() == std::this_thread::get_id(); }

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
};

class YRQEngine {
public:
    static constexpr size_t historyLimit = 50;

    YRQEngine();
    explicit YRQEngine(unsigned workers);
    ~YRQEngine();
    YRQEngine(const YRQEngine&) = delete;
    YRQEngine& operator=(const YRQEngine&) = delete;

    void loadLuaScript(const std::string& path);
    void loadLuaString(const std::string& script);
    void registerProfiles();
    void executeProfile(const std::string& name, const YRQImageDesc& image);
    void callFunction(const std::string& name, const YRQValue* records, int count);
    void pushImageTable(const YRQImageDesc& image);
    static YRQEngine* engineFromLua(lua_State* L);
    // Sets the engine's address and the image functions as globals.
    void registerFunctions();

    void recordStatus(const std::string& text);
    const char* statusDescription();
    void appendOperation(const std::string& text);
    void subscribe(YRQLogCallback callback, void* context);

    // Every load, profile run and call gets `time` of wall-clock time for its Lua code, and the Lua heap of the
    // state may hold at most `heapBytes`.
    void setScriptLimits(std::chrono::milliseconds time, size_t heapBytes);

    // Runs the function on the stack with its arguments; on failure answers false and leaves the error text.
    bool protectedCall(int arguments, std::string& error);

    ImageProcessor& processor() { return m_processor; }
    HandleMutex& mutex() { return m_mutex; }
    lua_State* luaState() const { return m_lua; }
    const std::deque<std::string>& statusHistory() const { return m_status; }
    const std::deque<std::string>& operationsLog() const { return m_operations; }

private:
    friend struct LuaSandbox;
    void openSandbox();
    void startClock();
    void runProtected(const std::function<void()>& body);
    bool m_inProtected = false;
    // Raw access to the table of globals: a script-set metatable on it must not run code outside protection.
    void getGlobal(const char* name);
    void setGlobal(const char* name);

    lua_State* m_lua = nullptr;
    HandleMutex m_mutex;
    std::deque<std::string> m_status;
    std::deque<std::string> m_operations;
    bool m_subscribed = false;
    YRQLogCallback m_callback = nullptr;
    void* m_context = nullptr;
    ImageProcessor m_processor;

    std::chrono::milliseconds m_timeLimit{30000};
    std::chrono::steady_clock::time_point m_deadline{};
    size_t m_heapLimit = 256u << 20;
    size_t m_heapUsed = 0;
};

// Runs work and turns every failure into a status code with its text recorded in the engine's history.
int statusOf(YRQEngine& engine, const std::function<void()>& work);

}  // namespace yrq
