// Our El Torito boot entry settings.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IBootEntry.h"

namespace vexa {

class CBootEntry final : public CInterface_Impl<IBootEntry, iid::BootEntry> {
public:
    struct Settings {
        std::uint8_t mediaType = 0;
        std::uint8_t platform = 0;
        std::uint16_t loadSegment = 0;
        std::uint16_t sectorCount = 4;
    };
    static CBootEntry* create(const Settings& settings, IString* identifier = nullptr);

    IString* identifier() override { return m_identifier.share(); }
    std::uint8_t mediaType() override { return m_settings.mediaType; }
    std::uint8_t platform() override { return m_settings.platform; }
    std::uint16_t loadSegment() override { return m_settings.loadSegment; }
    std::uint16_t sectorCount() override { return m_settings.sectorCount; }

private:
    CBootEntry(const Settings& settings, IString* identifier);

    Settings m_settings;
    CPtr<IString> m_identifier;
};

}  // namespace vexa
