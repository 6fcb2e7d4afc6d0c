// Our session object over an image: one area of a medium that starts at a given sector.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/ISession.h"

namespace vexa {

class CImageSession final : public CInterface_Impl<ISession, iid::Session> {
public:
    // `medium` covers the whole medium from sector 0; the session's stream is its part from
    // `firstSector` on.
    static CImageSession* create(IReadStream* medium, std::int64_t firstSector, bool recorded);

    bool hasRecordedData() override { return m_recorded; }
    std::int64_t firstSector() override { return m_firstSector; }
    IReadStream* readStream() override;

private:
    CImageSession(IReadStream* medium, std::int64_t firstSector, bool recorded);

    CPtr<IReadStream> m_medium;
    std::int64_t m_firstSector;
    bool m_recorded;
};

}  // namespace vexa
