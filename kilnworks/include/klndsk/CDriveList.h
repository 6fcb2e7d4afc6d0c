// The machine's drives as the program lists them: the enumeration, the disc types the recorders write,
// and the entries of the insert pages' drop-down lists.
#pragma once

#include "klndsk/CEngineDiscTypes.h"
#include "vexa/CPtr.h"
#include "vexa/IManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace klndsk {

// A drop-down list of drives: each entry holds one reference to its drive object.
struct IDriveListBox {
    virtual ~IDriveListBox() = default;
    virtual std::int32_t count() = 0;
    // The drive of an entry (not a new reference), or null.
    virtual vexa::IRecorder* itemData(std::int32_t index) = 0;
    virtual void clear() = 0;
    // Takes over one reference to `drive`.
    virtual void add(const std::u16string& text, vexa::IRecorder* drive) = 0;
    virtual void select(std::int32_t index) = 0;
};

class CDriveList {
public:
    CDriveList(vexa::IManager* manager, const CEngineDiscTypes& discTypes);

    // Asks the engine once per run; later calls answer 0 and change nothing.
    std::int32_t enumerateDrives(vexa::IInterface** out = nullptr, std::int32_t option = 0);
    bool wereDrivesEnumerated() const { return m_enumerated; }
    bool usedExtendedSearch() const { return m_extendedSearch; }
    // The types at least one recorder writes, in the disc-type order.
    const std::vector<std::int32_t>& writableDiscTypes() const { return m_types; }

    // Insert-page kinds 0, 5, 9, 10 and 12 list reading drives, the others recorders. Selects the
    // entry whose host adapter and target id are the ones used last (`host`, `target`), else the
    // first. Answers the number of drives the engine reported.
    std::int32_t fillDriveList(IDriveListBox& list, std::int32_t kind, std::int32_t host, std::int32_t target);
    // Empties a list, releasing its drives.
    static void clearDeviceList(IDriveListBox& list);
    // The message for a page kind without any drive, placeholders unexpanded.
    static std::u16string noRecorderMessage(std::int32_t kind);
    // "%s [%d:%d] %s": drive path, host adapter, target id, device name.
    static std::u16string driveEntryText(const vexa::DeviceInfo& info);

private:
    vexa::CPtr<vexa::IManager> m_manager;
    const CEngineDiscTypes& m_discTypes;
    bool m_enumerated = false;
    bool m_extendedSearch = false;
    std::vector<std::int32_t> m_types;
};

}  // namespace klndsk
