// The engine's manager.
#include "CManager.h"

#include "CSource.h"
#include "CWriter.h"
#include "EngineSettings.h"
#include "MessageTable.h"
#include "vexa/CEngineString.h"
#include "vexa/EngineRoot.h"
#include "vexa/PathHelpers.h"
#include "vexa/TextCodec.h"

namespace vexa::lib {

namespace manager {
std::string utf8(IString* text) {
    return text ? text::toUtf8(std::u16string_view(text->text16(), static_cast<std::size_t>(text->length()))) : std::string();
}
}  // namespace manager

CManager::CManager()
    : m_streams(CPtr<CEngineManager>::adopt(CEngineManager::create())),
      m_recorder(CPtr<CVirtualRecorder>::adopt(CVirtualRecorder::create(std::string()))) {}

CManager* CManager::instance() {
    static CManager* manager = [] {
        auto* made = new CManager;
        // The file-system builder and the other engine objects reach the manager this way.
        setGlobalEngineManager(made);
        return made;
    }();
    manager->AddRef();
    return manager;
}

bool CManager::QueryInterface(InterfaceId id, void** out) {
    if (id == iid::EngineManager) {
        AddRef();
        *out = static_cast<IEngineManager*>(this);
        return true;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

IString* CManager::createString8(const char* text, std::int32_t length) { return m_streams->createString8(text, length); }
IString* CManager::createString16(const char16_t* text, std::int32_t length) {
    return m_streams->createString16(text, length);
}
IReadStream* CManager::createMemoryStream(const void* buffer, std::uint64_t length, IVolumeContext* context) {
    return m_streams->createMemoryStream(buffer, length, context);
}
IReadStream* CManager::createOwnedMemoryStream(void* block, std::uint64_t length, BlockRelease release,
                                               IVolumeContext* context) {
    return m_streams->createOwnedMemoryStream(block, length, release, context);
}
IReadStream* CManager::createZeroStream(std::uint64_t length, IVolumeContext* context) {
    return m_streams->createZeroStream(length, context);
}
IReadStream* CManager::createSubStream(IReadStream* stream, std::uint64_t offset, std::uint64_t length,
                                       IVolumeContext* context) {
    return m_streams->createSubStream(stream, offset, length, context);
}
IReadStream* CManager::createConcatStream(IReadStream* const* streams, std::uint32_t count, IVolumeContext* context) {
    return m_streams->createConcatStream(streams, count, context);
}
IReadStream* CManager::createGuardedStream(IReadStream* file, IReadStream* zeros, std::int32_t mode,
                                           IVolumeContext* context) {
    return m_streams->createGuardedStream(file, zeros, mode, context);
}
IReadStream* CManager::createDeferredStream(DeferredProducer producer, DeferredRelease release, void* context,
                                            std::uint64_t declaredSize, std::int32_t reservedA, std::int32_t reservedB) {
    return m_streams->createDeferredStream(producer, release, context, declaredSize, reservedA, reservedB);
}
IBuffer* CManager::allocateBuffer(std::uint64_t size) { return m_streams->allocateBuffer(size); }

bool CManager::setFeedback(IFeedback* feedback, std::int32_t* out) {
    std::lock_guard guard(m_lock);
    m_feedback = CPtr<IFeedback>::retain(feedback);
    if (out)
        *out = 0;
    return true;
}

IFeedback* CManager::getFeedback() {
    std::lock_guard guard(m_lock);
    return m_feedback.share();
}

bool CManager::isErrorMessage(std::int32_t id) { return lib::isErrorMessage(id); }
bool CManager::isStatusMessage(std::int32_t id) { return lib::isStatusMessage(id); }
bool CManager::isNoteMessage(std::int32_t id) { return lib::isNoteMessage(id); }

IString* CManager::getMessageText(std::int32_t id, IProperties*) { return CEngineString::fromUtf8(messageText(id)); }

IString* CManager::formatMessage(IString* text, IProperties* record) {
    return CEngineString::fromUtf8(lib::formatMessage(manager::utf8(text), record));
}

void CManager::reportMessage(std::int32_t id, IProperties* record) {
    auto feedback = CPtr<IFeedback>::adopt(getFeedback());
    if (feedback)
        feedback->onMessage(0, 0, 0, id, record);
}

std::int32_t CManager::enumerateDrives(IInterface** out, std::int32_t) {
    if (out) {
        AddRef();
        *out = static_cast<IManager*>(this);
    }
    return 1;
}

IRecorder* CManager::getRecorder(std::int32_t index) { return index == 0 ? m_recorder.share() : nullptr; }

IRecorder* CManager::getReader(std::int32_t index) { return index == 0 ? m_recorder.share() : nullptr; }

ISource* CManager::createSource(IString* nameOrUri, ISource* parent, std::int32_t) {
    if (!nameOrUri)
        return nullptr;
    const std::string text = manager::utf8(nameOrUri);
    if (parent)
        return CSource::createChild(parent, text);
    // A plain path stands for its "file:" location.
    if (!text.empty() && text.front() == '/')
        return CSource::create(fileUriOfPath(text), nullptr);
    return CSource::create(text, nullptr);
}

IReadStream* CManager::openSourceStream(ISource* source) { return openSourceFile(source); }

IReadStream* CManager::openLocation(IString* location) {
    auto source = CPtr<ISource>::adopt(createSource(location, nullptr, 0));
    return source ? openSourceFile(source.get()) : nullptr;
}

void CManager::releaseProjectState() {
    auto device = CPtr<CWriter>::adopt(CWriter::statusDevice());
    device->reset();
    m_projectType = -1;
}

}  // namespace vexa::lib
