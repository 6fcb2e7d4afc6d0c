// The engine's manager: the one object the program creates first and reaches everything through.
#pragma once

#include "CVirtualRecorder.h"
#include "vexa/CEngineManager.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IManager.h"

#include <mutex>

namespace vexa::lib {

class CManager final : public CThreadSafeInterface_Impl<IManager, iid::Manager> {
public:
    // The process's manager, made on first use; every call adds a reference.
    static CManager* instance();

    bool QueryInterface(InterfaceId id, void** out) override;

    // IEngineManager: strings and the streams images are assembled from.
    IString* createString8(const char* text, std::int32_t length) override;
    IString* createString16(const char16_t* text, std::int32_t length) override;
    IReadStream* createMemoryStream(const void* buffer, std::uint64_t length, IVolumeContext* context) override;
    IReadStream* createOwnedMemoryStream(void* block, std::uint64_t length, BlockRelease release,
                                         IVolumeContext* context) override;
    IReadStream* createZeroStream(std::uint64_t length, IVolumeContext* context) override;
    IReadStream* createSubStream(IReadStream* stream, std::uint64_t offset, std::uint64_t length,
                                 IVolumeContext* context) override;
    IReadStream* createConcatStream(IReadStream* const* streams, std::uint32_t count, IVolumeContext* context) override;
    IReadStream* createGuardedStream(IReadStream* file, IReadStream* zeros, std::int32_t mode,
                                     IVolumeContext* context) override;
    IReadStream* createDeferredStream(DeferredProducer producer, DeferredRelease release, void* context,
                                      std::uint64_t declaredSize, std::int32_t reservedA, std::int32_t reservedB) override;
    IBuffer* allocateBuffer(std::uint64_t size) override;

    // IManager
    bool setFeedback(IFeedback* feedback, std::int32_t* out) override;
    IFeedback* getFeedback() override;
    bool isErrorMessage(std::int32_t id) override;
    bool isStatusMessage(std::int32_t id) override;
    bool isNoteMessage(std::int32_t id) override;
    IString* getMessageText(std::int32_t id, IProperties* record) override;
    IString* formatMessage(IString* text, IProperties* record) override;
    void reportMessage(std::int32_t id, IProperties* record) override;
    std::int32_t enumerateDrives(IInterface** out, std::int32_t option) override;
    bool usedExtendedDriveSearch() override { return false; }
    std::int32_t getRecorderCount() override { return 1; }
    IRecorder* getRecorder(std::int32_t index) override;
    std::int32_t getReaderCount() override { return 1; }
    IRecorder* getReader(std::int32_t index) override;
    ISource* createSource(IString* nameOrUri, ISource* parent, std::int32_t flags) override;
    IReadStream* openSourceStream(ISource* source) override;
    IReadStream* openLocation(IString* location) override;
    void setProjectType(std::int32_t type) override { m_projectType = type; }
    void releaseProjectState() override;

    std::int32_t projectType() const { return m_projectType; }

private:
    CManager();
    ~CManager() override = default;

    CPtr<CEngineManager> m_streams;
    CPtr<CVirtualRecorder> m_recorder;
    std::mutex m_lock;
    CPtr<IFeedback> m_feedback;
    std::int32_t m_projectType = -1;
};

}  // namespace vexa::lib
