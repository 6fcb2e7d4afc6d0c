// The engine global the host stores, the message helpers and the context-free debug trace.
#include "scsi/transport/EngineHost.h"

#include "vexa/CPtr.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace scsi {

namespace enginehost_cpp {
std::mutex g_lock;
vexa::CPtr<EngineGlobal> g_engine;
// The trace host is fetched once per engine global and kept.
vexa::CPtr<DriverHost> g_traceHost;
bool g_traceHostAsked = false;
}  // namespace enginehost_cpp

EngineGlobal* GetEngineGlobal() {
    std::lock_guard<std::mutex> lock(enginehost_cpp::g_lock);
    return enginehost_cpp::g_engine.get();
}

void SetEngineGlobal(EngineGlobal* engine) {
    std::lock_guard<std::mutex> lock(enginehost_cpp::g_lock);
    enginehost_cpp::g_engine = vexa::CPtr<EngineGlobal>::retain(engine);
    enginehost_cpp::g_traceHost.reset();
    enginehost_cpp::g_traceHostAsked = false;
}

vexa::IString* MakeEngineString(const std::string& text, EngineGlobal* engine) {
    if (!engine)
        engine = GetEngineGlobal();
    if (!engine)
        return nullptr;
    return engine->createString8(text.c_str(), -1);
}

std::string FormatTextV(const char* format, std::va_list arguments) {
    std::va_list copy;
    va_copy(copy, arguments);
    char small[256];
    int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return {};
    if (static_cast<std::size_t>(needed) < sizeof small)
        return std::string(small, static_cast<std::size_t>(needed));
    std::vector<char> large(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), format, arguments);
    return std::string(large.data(), static_cast<std::size_t>(needed));
}

std::string FormatText(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    return text;
}

void PostText(DriverHost* host, std::int32_t id, const std::string& text) {
    if (!host || host->isMuted(id))
        return;
    auto parameters = vexa::CPtr<vexa::IMessageParameters>::adopt(host->createParameters());
    if (parameters)
        parameters->setText("MESSAGE", text.c_str(), paramtype::String);
    host->report(msgcat::PlainText, msglevel::Text, id, parameters.get());
}

void PostPlain(DriverHost* host, std::int32_t category, std::int32_t level, std::int32_t id) {
    if (!host || host->isMuted(id))
        return;
    host->report(category, level, id, nullptr);
}

namespace enginehost_cpp {
std::atomic<DebugReceiver> g_debug{nullptr};
}

void SetDebugOutput(DebugReceiver receiver) { enginehost_cpp::g_debug.store(receiver); }

void DebugOutput(const std::string& line) {
    if (DebugReceiver receiver = enginehost_cpp::g_debug.load())
        receiver(line);
}

void TraceText(const std::string& text) {
    vexa::CPtr<DriverHost> host;
    {
        std::lock_guard<std::mutex> lock(enginehost_cpp::g_lock);
        if (!enginehost_cpp::g_traceHostAsked && enginehost_cpp::g_engine) {
            enginehost_cpp::g_traceHostAsked = true;
            enginehost_cpp::g_traceHost = vexa::CPtr<DriverHost>::adopt(
                vexa::query<DriverHost>(enginehost_cpp::g_engine.get(), kDriverHostId));
        }
        host = enginehost_cpp::g_traceHost;
    }
    if (!host)
        return;
    PostText(host.get(), msgid::TraceTocData, text + "\n");
}

void TracePrintf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    TraceText(text);
}

}  // namespace scsi
