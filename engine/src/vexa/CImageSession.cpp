// Our session object over an image.
#include "vexa/CImageSession.h"

#include "vexa/EngineRoot.h"

namespace vexa {

CImageSession* CImageSession::create(IReadStream* medium, std::int64_t firstSector, bool recorded) {
    return new CImageSession(medium, firstSector, recorded);
}

CImageSession::CImageSession(IReadStream* medium, std::int64_t firstSector, bool recorded)
    : m_medium(CPtr<IReadStream>::retain(medium)), m_firstSector(firstSector), m_recorded(recorded) {}

IReadStream* CImageSession::readStream() {
    if (!m_medium || m_firstSector < 0)
        return nullptr;
    auto manager = CPtr<IEngineManager>::adopt(globalEngineManager());
    if (!manager)
        return nullptr;
    const std::uint64_t size = m_medium->getSize();
    const std::uint64_t start = static_cast<std::uint64_t>(m_firstSector) * 2048;
    if (start > size)
        return nullptr;
    return manager->createSubStream(m_medium.get(), start, size - start, nullptr);
}

}  // namespace vexa
