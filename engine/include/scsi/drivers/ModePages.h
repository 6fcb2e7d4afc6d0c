// Mode pages of the table-driven drivers: MODE SENSE(10) with fall-backs, page search, write parameters.
#pragma once

#include "scsi/drivers/CModePage_Impl.h"
#include "scsi/drivers/DriverContext.h"

#include <cstdint>
#include <vector>

namespace scsi {

// Flags of the accepted write modes (0: not probed).
namespace writemode {
inline constexpr std::uint32_t TrackAtOnce = 0x1000;
inline constexpr std::uint32_t SessionAtOnce = 0x2000;
inline constexpr std::uint32_t RawBlockType1 = 0x4000;
inline constexpr std::uint32_t RawBlockType3 = 0x8000;
}  // namespace writemode

// The engine object whose end address for a kind (2 streaming, 3 CD speed) bounds the write speed.
class IAddressQuery {
public:
    virtual ~IAddressQuery() = default;
    virtual std::int64_t EndAddress(std::int32_t kind) = 0;
};

bool MMCModeSense10(DriverContext* context, int pageCode, int maxPageLength, int subpage,
                    std::vector<std::uint8_t>* out);
bool MMCModeSense10Large(DriverContext* context, int pageCode, int maxPageLength, int subpage,
                         std::vector<std::uint8_t>* out);
// The page inside the reply: its offset and length (cut at the usable end).
bool FindModePage(DriverContext* context, const std::vector<std::uint8_t>& reply, int pageCode, int subpage,
                  std::size_t* offset, std::size_t* pageLength);
bool PreparePageForSelect(DriverContext* context, std::vector<std::uint8_t>& reply, int pageCode, int subpage,
                          bool keepMediumType);

// The MMC record operations 5 and 6 and their common select step.
vexa::IInterface* GetModePage(DriverContext* context, std::int32_t pageCode, std::int32_t pageControl,
                              std::int32_t subpage);
bool SetModePage(DriverContext* context, vexa::IInterface* page);
bool SelectModePage(DriverContext* context, vexa::IModePage* page, int flags);

bool ReadCapabilitiesPage(DriverContext* context, std::vector<std::uint8_t>* out, int maxPageLength);
bool ReadCapabilitiesPageAll(DriverContext* context, std::vector<std::uint8_t>* out);
bool ReadCapabilitiesPageShort(DriverContext* context, std::vector<std::uint8_t>* out);
bool CachedCapabilitiesPage(DriverContext* context, std::vector<std::uint8_t>* out);
bool ReadWriteParametersPage(DriverContext* context, std::vector<std::uint8_t>* out);
bool WriteWriteParametersPage(DriverContext* context, const std::vector<std::uint8_t>& page);
bool ProbeWriteMode(DriverContext* context, int writeType, int multiSession, int trackMode, int dataBlockType);
std::uint32_t WriteModeFlags(DriverContext* context);
bool ApplyWriteParameters(MediumStrategy* strategy, IAddressQuery* engineObject, const WriteSettings* options,
                          bool checkUnderrun, bool resetPage, bool cdSpeedFirst, bool streamingFirst);

}  // namespace scsi
