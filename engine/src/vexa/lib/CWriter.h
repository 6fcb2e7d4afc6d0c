// The engine's writer: writes, simulates and verifies a creator's session on the virtual recorder.
#pragma once

#include "CDiscImageCreator.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/ISessionedDiscImageWriter.h"

#include <mutex>
#include <string>
#include <vector>

namespace vexa::lib {

class CVirtualRecorder;

class CWriter final : public CThreadSafeInterface_Impl<ISessionedDiscImageWriter, iid::SessionedDiscImageWriter> {
public:
    static CWriter* create();
    // The writer every project shares (the engine's status device), with a reference.
    static CWriter* statusDevice();

    bool setOptions(IOptions* options) override;
    void setDiscImageCreator(IDiscImageCreator* creator) override;
    void setRecorder(IRecorder* recorder) override;
    bool mustErase() override;
    bool erase(bool quick, bool* mustReload) override;
    bool mustCache() override;
    bool cache() override;
    bool write() override { return runWrite(false); }
    bool simulate() override { return runWrite(true); }
    bool verify(IRecorder* recorder) override;
    bool takeOverMedium(IDiscInfo* medium) override;
    bool prepareImage() override;
    void reset() override;
    IOptionsFilterProvider* getOptionsFilterProvider() override;

    // The disc type of the medium the options are filtered for (-1 none).
    std::int32_t mediumDiscType();

private:
    CWriter();
    ~CWriter() override;

    bool runWrite(bool simulation);
    std::int32_t option(std::int32_t id, std::int32_t fallback);
    CVirtualRecorder* ourRecorder(IRecorder* recorder);

    std::mutex m_lock;
    CPtr<IOptions> m_options;
    CPtr<IDiscImageCreator> m_creator;
    CPtr<IRecorder> m_recorder;
    CPtr<IDiscInfo> m_medium;
    CPtr<IOptionsFilterProvider> m_filterProvider;
    // What the last write placed where, for verification.
    std::vector<FileExtent> m_layout;
    std::int64_t m_layoutStart = -1;
    // The image a cache step copied to disk, used by the next write.
    std::string m_cachedImage;
};

}  // namespace vexa::lib
