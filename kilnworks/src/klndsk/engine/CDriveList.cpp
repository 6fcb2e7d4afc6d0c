// The machine's drives as the program lists them.
#include "klndsk/CDriveList.h"

#include "vexa/TextCodec.h"

#include <algorithm>
#include <cstdio>

namespace klndsk {

namespace drivelist {
bool listsReaders(std::int32_t kind) { return kind == 0 || kind == 5 || kind == 9 || kind == 10 || kind == 12; }
}  // namespace drivelist

CDriveList::CDriveList(vexa::IManager* manager, const CEngineDiscTypes& discTypes)
    : m_manager(vexa::CPtr<vexa::IManager>::retain(manager)), m_discTypes(discTypes) {}

std::int32_t CDriveList::enumerateDrives(vexa::IInterface** out, std::int32_t option) {
    if (m_enumerated || !m_manager)
        return 0;
    const std::int32_t result = m_manager->enumerateDrives(out, option);
    m_extendedSearch = m_manager->usedExtendedDriveSearch();
    m_types.clear();
    const std::int32_t recorders = m_manager->getRecorderCount();
    for (std::int32_t index = 0; index < recorders; ++index) {
        auto recorder = vexa::CPtr<vexa::IRecorder>::adopt(m_manager->getRecorder(index));
        if (!recorder)
            continue;
        for (std::int32_t type = 0; type < 20; ++type) {
            if (!m_discTypes.isDiscTypeWriteable(type) || !m_discTypes.isDiscTypeOfKnownCategory(type))
                continue;
            vexa::DiscTypeInfo info{};
            if (recorder->getDiscTypeInfo(type, &info) && info.writes() &&
                std::find(m_types.begin(), m_types.end(), type) == m_types.end())
                m_types.push_back(type);
        }
    }
    std::stable_sort(m_types.begin(), m_types.end(),
                     [](std::int32_t a, std::int32_t b) { return CEngineDiscTypes::discTypeRank(a) < CEngineDiscTypes::discTypeRank(b); });
    m_enumerated = true;
    return result;
}

void CDriveList::clearDeviceList(IDriveListBox& list) {
    const std::int32_t count = list.count();
    for (std::int32_t index = 0; index < count; ++index)
        if (vexa::IRecorder* drive = list.itemData(index))
            drive->Release();
    list.clear();
}

std::u16string CDriveList::driveEntryText(const vexa::DeviceInfo& info) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%s [%d:%d] %s", info.drivePath(), info.hostAdapter(), info.targetId(),
                  info.deviceName());
    return vexa::text::fromWindows1252(buffer);
}

std::int32_t CDriveList::fillDriveList(IDriveListBox& list, std::int32_t kind, std::int32_t host, std::int32_t target) {
    clearDeviceList(list);
    enumerateDrives();
    if (!m_manager)
        return 0;
    const bool readers = drivelist::listsReaders(kind);
    const std::int32_t count = readers ? m_manager->getReaderCount() : m_manager->getRecorderCount();
    if (count <= 0) {
        list.select(0);
        return count;
    }
    std::int32_t selected = -1;
    for (std::int32_t index = 0; index < count; ++index) {
        auto drive = vexa::CPtr<vexa::IRecorder>::adopt(readers ? m_manager->getReader(index) : m_manager->getRecorder(index));
        vexa::DeviceInfo info{};
        if (!drive || !drive->getInformation(&info))
            continue;
        if (selected < 0 && info.hostAdapter() == host && info.targetId() == target)
            selected = list.count();
        list.add(driveEntryText(info), drive.detach());
    }
    list.select(selected >= 0 ? selected : 0);
    return count;
}

std::u16string CDriveList::noRecorderMessage(std::int32_t kind) {
    if (kind == 0 || kind == 5 || kind == 12)
        return localizeText("CWriteOptionsDlg.NoCDReaderFound", u"No compatible %MEDIUMTYPE% reader found.");
    return localizeText("CWriteOptionsDlg.NoCDWriterFound", u"No compatible %MEDIUMTYPE% recorder found.");
}

}  // namespace klndsk
