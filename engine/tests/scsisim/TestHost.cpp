// The recording host, the test engine global and the fake clock of the drive-layer tests.
#include "TestHost.h"

#include "vexa/CEngineManager.h"

namespace scsisim {

void RecordingParameters::set(const char* name, std::int64_t value, std::int32_t flags) {
    values[name] = value;
    types[name] = flags;
}

void RecordingParameters::setText(const char* name, const char* value, std::int32_t flags) {
    values[name] = std::string(value ? value : "");
    types[name] = flags;
}

std::string PostedMessage::Text() const {
    auto found = values.find("MESSAGE");
    if (found == values.end() || !std::holds_alternative<std::string>(found->second))
        return {};
    return std::get<std::string>(found->second);
}

vexa::CPtr<RecordingHost> RecordingHost::Create() { return vexa::CPtr<RecordingHost>::adopt(new RecordingHost()); }

void RecordingHost::report(std::int32_t category, std::int32_t severity, std::int32_t code,
                           vexa::IMessageParameters* parameters) {
    PostedMessage message;
    message.category = category;
    message.level = severity;
    message.id = code;
    if (auto* recorded = dynamic_cast<RecordingParameters*>(parameters)) {
        message.values = recorded->values;
        message.types = recorded->types;
        message.hasParameters = true;
    }
    posted.push_back(message);
}

std::vector<std::string> RecordingHost::TextsAt(std::int32_t id) const {
    std::vector<std::string> texts;
    for (const PostedMessage& message : posted)
        if (message.id == id)
            texts.push_back(message.Text());
    return texts;
}

std::string RecordingHost::AllText() const {
    std::string all;
    for (const PostedMessage& message : posted)
        all += message.Text();
    return all;
}

vexa::CPtr<TestEngine> TestEngine::Create(RecordingHost* host) {
    auto engine = vexa::CPtr<TestEngine>::adopt(new TestEngine());
    engine->m_inner = vexa::CPtr<vexa::IEngineManager>::adopt(vexa::CEngineManager::create());
    engine->m_host = vexa::CPtr<RecordingHost>::retain(host);
    return engine;
}

bool TestEngine::QueryInterface(vexa::InterfaceId id, void** out) {
    if (id == scsi::kDriverHostId) {
        if (!m_host) {
            *out = nullptr;
            return false;
        }
        m_host->AddRef();
        *out = static_cast<vexa::IVolumeContext*>(m_host.get());
        return true;
    }
    return CInterface_Impl::QueryInterface(id, out);
}

vexa::IString* TestEngine::createString8(const char* text, std::int32_t length) {
    return m_inner->createString8(text, length);
}
vexa::IString* TestEngine::createString16(const char16_t* text, std::int32_t length) {
    return m_inner->createString16(text, length);
}
vexa::IReadStream* TestEngine::createMemoryStream(const void* buffer, std::uint64_t length, vexa::IVolumeContext* c) {
    return m_inner->createMemoryStream(buffer, length, c);
}
vexa::IReadStream* TestEngine::createOwnedMemoryStream(void* block, std::uint64_t length, vexa::BlockRelease release,
                                                       vexa::IVolumeContext* c) {
    return m_inner->createOwnedMemoryStream(block, length, release, c);
}
vexa::IReadStream* TestEngine::createZeroStream(std::uint64_t length, vexa::IVolumeContext* c) {
    return m_inner->createZeroStream(length, c);
}
vexa::IReadStream* TestEngine::createSubStream(vexa::IReadStream* s, std::uint64_t offset, std::uint64_t length,
                                               vexa::IVolumeContext* c) {
    return m_inner->createSubStream(s, offset, length, c);
}
vexa::IReadStream* TestEngine::createConcatStream(vexa::IReadStream* const* streams, std::uint32_t count,
                                                  vexa::IVolumeContext* c) {
    return m_inner->createConcatStream(streams, count, c);
}
vexa::IReadStream* TestEngine::createGuardedStream(vexa::IReadStream* file, vexa::IReadStream* zeros,
                                                   std::int32_t mode, vexa::IVolumeContext* c) {
    return m_inner->createGuardedStream(file, zeros, mode, c);
}
vexa::IReadStream* TestEngine::createDeferredStream(vexa::DeferredProducer producer, vexa::DeferredRelease release,
                                                    void* context, std::uint64_t declaredSize, std::int32_t a,
                                                    std::int32_t b) {
    return m_inner->createDeferredStream(producer, release, context, declaredSize, a, b);
}
vexa::IBuffer* TestEngine::allocateBuffer(std::uint64_t size) { return m_inner->allocateBuffer(size); }

FakeClock::FakeClock() : m_previous(scsi::SetClock(this)) {}

FakeClock::~FakeClock() { scsi::SetClock(m_previous); }

void FakeClock::SleepMs(std::int64_t milliseconds) {
    if (milliseconds > 0) {
        m_now += milliseconds;
        slept += milliseconds;
    }
    ++sleeps;
}

HostFixture::HostFixture() {
    host = RecordingHost::Create();
    engine = TestEngine::Create(host.get());
    scsi::SetEngineGlobal(engine.get());
}

HostFixture::~HostFixture() { scsi::SetEngineGlobal(nullptr); }

}  // namespace scsisim
