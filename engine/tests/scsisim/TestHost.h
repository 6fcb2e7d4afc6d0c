// Test stand-ins for the engine host: an engine global, a driver host that records what is posted, a clock.
#pragma once

#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace scsisim {

class RecordingParameters final : public vexa::CInterface_Impl<vexa::IMessageParameters, 1002> {
public:
    void set(const char* name, std::int64_t value, std::int32_t flags) override;
    void setText(const char* name, const char* value, std::int32_t flags) override;
    std::map<std::string, std::variant<std::int64_t, std::string>> values;
    std::map<std::string, std::int32_t> types;
};

struct PostedMessage {
    std::int32_t category = 0;
    std::int32_t level = 0;
    std::int32_t id = 0;
    std::map<std::string, std::variant<std::int64_t, std::string>> values;
    std::map<std::string, std::int32_t> types;
    bool hasParameters = false;
    std::string Text() const;  // the "MESSAGE" value, or ""
};

class RecordingHost final : public vexa::CInterface_Impl<vexa::IVolumeContext, 19> {
public:
    static vexa::CPtr<RecordingHost> Create();
    bool isMuted(std::int32_t code) override { return masked.count(code) != 0; }
    void report(std::int32_t category, std::int32_t severity, std::int32_t code,
                vexa::IMessageParameters* parameters) override;
    void setProgress(std::int32_t, std::int32_t) override {}
    bool isCancelled(std::int32_t) override { return false; }
    vexa::IMessageParameters* createParameters() override { return new RecordingParameters(); }

    std::set<std::int32_t> masked;
    std::vector<PostedMessage> posted;
    // Texts posted at one id, in order.
    std::vector<std::string> TextsAt(std::int32_t id) const;
    std::string AllText() const;
};

// An engine global that makes strings with our engine manager and answers id 19 with its host.
class TestEngine final : public vexa::CInterface_Impl<vexa::IEngineManager, 1005> {
public:
    static vexa::CPtr<TestEngine> Create(RecordingHost* host);
    bool QueryInterface(vexa::InterfaceId id, void** out) override;
    vexa::IString* createString8(const char* text, std::int32_t length) override;
    vexa::IString* createString16(const char16_t* text, std::int32_t length) override;
    vexa::IReadStream* createMemoryStream(const void* buffer, std::uint64_t length, vexa::IVolumeContext* c) override;
    vexa::IReadStream* createOwnedMemoryStream(void* block, std::uint64_t length, vexa::BlockRelease release,
                                               vexa::IVolumeContext* c) override;
    vexa::IReadStream* createZeroStream(std::uint64_t length, vexa::IVolumeContext* c) override;
    vexa::IReadStream* createSubStream(vexa::IReadStream* s, std::uint64_t offset, std::uint64_t length,
                                       vexa::IVolumeContext* c) override;
    vexa::IReadStream* createConcatStream(vexa::IReadStream* const* streams, std::uint32_t count,
                                          vexa::IVolumeContext* c) override;
    vexa::IReadStream* createGuardedStream(vexa::IReadStream* file, vexa::IReadStream* zeros, std::int32_t mode,
                                           vexa::IVolumeContext* c) override;
    vexa::IReadStream* createDeferredStream(vexa::DeferredProducer producer, vexa::DeferredRelease release,
                                            void* context, std::uint64_t declaredSize, std::int32_t a,
                                            std::int32_t b) override;
    vexa::IBuffer* allocateBuffer(std::uint64_t size) override;

private:
    vexa::CPtr<vexa::IEngineManager> m_inner;
    vexa::CPtr<RecordingHost> m_host;
};

// A clock whose time moves only when the code under test sleeps (or a test advances it).
class FakeClock final : public scsi::IClock {
public:
    FakeClock();
    ~FakeClock() override;
    std::int64_t NowMs() override { return m_now.fetch_add(autoAdvanceMs) + autoAdvanceMs; }
    std::int64_t CalendarSeconds() override { return 1700000000 + m_now.load() / 1000; }
    void SleepMs(std::int64_t milliseconds) override;
    void Advance(std::int64_t milliseconds) { m_now += milliseconds; }
    // Time that passes at every reading of the clock (for waits that do not sleep).
    std::int64_t autoAdvanceMs = 0;
    std::int64_t slept = 0;
    int sleeps = 0;

private:
    std::atomic<std::int64_t> m_now{1000000};
    scsi::IClock* m_previous;
};

// The process-wide host state of one test: an engine global with a recording host; restores on exit.
class HostFixture {
public:
    HostFixture();
    ~HostFixture();
    vexa::CPtr<RecordingHost> host;
    vexa::CPtr<TestEngine> engine;
};

}  // namespace scsisim
