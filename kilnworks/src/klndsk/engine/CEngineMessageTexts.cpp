// The texts of the engine's messages.
#include "klndsk/CEngineMessageTexts.h"

#include "klndsk/CEngineDiscTypes.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace klndsk {

namespace enginemessagetexts {
enum class Kind { Localised, Fixed, NoText, Engine, Party };
struct Row {
    std::int32_t id;
    Kind kind;
    const char* key;
    const char* text;
    bool always;
};
constexpr Row kRows[] = {
#include "EngineMessageTable.inc"
};

const Row* find(std::int32_t id) {
    if (id < -108 || id > 78)
        return nullptr;
    return &kRows[id + 108];
}

std::u16string u16(const char* utf8) { return vexa::text::fromUtf8(utf8 ? utf8 : ""); }

std::u16string replaceAll(std::u16string text, const std::u16string& what, const std::u16string& with) {
    for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::u16string stringValue(vexa::IProperties* record, const char* name) {
    auto text = vexa::CPtr<vexa::IString>::adopt(vexa::getString(record, name));
    return text ? std::u16string(text->text16(), static_cast<std::size_t>(text->length())) : std::u16string();
}

std::u16string number(std::int64_t value) { return u16(std::to_string(value).c_str()); }

// " %.1f" with a point as decimal separator.
std::u16string oneDecimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %.1f", value);
    return u16(buffer);
}

// Bytes as a size with two decimals and a binary unit.
std::u16string dataSize(std::int64_t bytes) {
    static const char* kUnits[] = {"Bytes", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024.0 && unit < 4) {
        value /= 1024.0;
        ++unit;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, unit == 0 ? "%.0f %s" : "%.2f %s", value, kUnits[unit]);
    return u16(buffer);
}
}  // namespace enginemessagetexts

CEngineMessageTexts::CEngineMessageTexts(vexa::IManager* manager, const CEngineDiscTypes* discTypes, EngineTextHost host)
    : m_manager(vexa::CPtr<vexa::IManager>::retain(manager)), m_discTypes(discTypes), m_host(std::move(host)) {}

vexa::IString* CEngineMessageTexts::makeString(const std::u16string& text) {
    return m_manager ? m_manager->createString16(text.c_str(), static_cast<std::int32_t>(text.size())) : nullptr;
}

vexa::IString* CEngineMessageTexts::formatted(const std::u16string& text, vexa::IProperties* record) {
    auto raw = vexa::CPtr<vexa::IString>::adopt(makeString(text));
    return raw && m_manager ? m_manager->formatMessage(raw.get(), record) : nullptr;
}

std::u16string CEngineMessageTexts::expand(const std::u16string& text, std::int32_t discType) {
    if (m_host.expandPlaceholders)
        return m_host.expandPlaceholders(text, discType);
    // Without the application a disc type names the medium; without either the engine's formatting
    // names it from the message's own disc type.
    if (discType < 0 || !m_discTypes)
        return text;
    return enginemessagetexts::replaceAll(text, u"%MEDIUMTYPE%", m_discTypes->getDiscTypeName(discType));
}

void CEngineMessageTexts::countStatistic(const char* name, std::int64_t amount) {
    if (m_host.getStatistic && m_host.setStatistic)
        m_host.setStatistic(name, m_host.getStatistic(name) + amount);
}

std::u16string CEngineMessageTexts::speedText(std::int32_t discType, std::int32_t speedKBs) {
    if (!m_discTypes || discType == -1)
        return {};
    return enginemessagetexts::oneDecimal(m_discTypes->kbsToXSpeed(discType, speedKBs));
}

vexa::IString* CEngineMessageTexts::EngineMessageText(std::int32_t id, vexa::IProperties* record) {
    using namespace enginemessagetexts;
    if (!m_manager)
        return nullptr;
    const bool hidden = !m_manager->isErrorMessage(id) && !m_manager->isStatusMessage(id);
    const Row* row = find(id);
    if (!row || row->kind == Kind::Engine) {
        auto text = vexa::CPtr<vexa::IString>::adopt(m_manager->getMessageText(id, record));
        return text ? m_manager->formatMessage(text.get(), record) : nullptr;
    }
    if (row->kind == Kind::NoText)
        return nullptr;
    std::u16string text;
    bool always = row->always;
    std::int32_t discType = -1;
    if (row->kind == Kind::Party) {
        const std::u16string party = ErrorRecordParty(record);
        always = false;
        if (party == u"crvarc::CError") {
            text = ArchiveErrorText(ArchiveErrorCode(record));
            always = true;
        } else if (party == u"bckprj::CFilesystemObjectException") {
            text = FilesystemObjectErrorText(FilesystemObjectErrorReason(record));
            always = true;
        } else if (party == u"CRestoreBackupManager") {
            text = RestoreErrorText(RestoreErrorCode(record));
            always = true;
        } else if (party == u"CBackupManager") {
            text = BackupErrorText(BackupErrorCode(record));
            always = true;
        } else if (party == u"Win32Error" || party == u"CCryptedDiscManager" || party == u"CScratchProtectionDiscManager") {
            always = true;
        }
    } else if (row->kind == Kind::Fixed) {
        text = u16(row->text);
    } else if (id == 51) {
        discType = vexa::getInt32Or(record, "DT", -1);
        const bool simulation = vexa::getInt32Or(record, "SIMULATION", 0) != 0;
        text = simulation ? localizeText("VEXA.ids_write_cd_write_info.sim", u"Simulating at %SPEED%x in %MODE% mode.")
                          : localizeText("VEXA.ids_write_cd_write_info.rec", u"Recording at %SPEED%x in %MODE% mode.");
        text = replaceAll(text, u"%SPEED%", speedText(discType, vexa::getInt32Or(record, "SPEEDKBS", 0)));
        text = replaceAll(text, u"%MODE%",
                          vexa::getInt32Or(record, "DAO", 0) != 0
                              ? localizeText("VEXA.ids_write_cd_write_info.mode.DAO", u"disc at once")
                              : localizeText("VEXA.ids_write_cd_write_info.mode.TAO", u"track at once"));
        const std::u16string finalise =
            vexa::getInt32Or(record, "FINALIZED", 0) != 0
                ? localizeText("VEXA.ids_write_cd_write_info.finalized", u"The recorded %MEDIUMTYPE% will be finalized.")
                : localizeText("VEXA.ids_write_cd_write_info.open", u"The recorded %MEDIUMTYPE% will not be finalized.");
        text += u" " + expand(finalise, discType);
    } else {
        text = localizeText(row->key, u16(row->text).c_str());
        if (id == 38)
            countStatistic("RecordedDiscs", 1);
        else if (id == 71)
            countStatistic("ErasedDiscs", 1);
        else if (id == 74)
            countStatistic("FormattedDiscs", 1);
        else if (id == 40) {
            const std::int32_t blocks = vexa::getInt32Or(record, "LENGTHBLOCKS", 0);
            const std::int64_t size = static_cast<std::int64_t>((blocks + 511) / 512) * 1048576;
            text = replaceAll(text, u"%TRACK%", number(vexa::getInt32Or(record, "TRACK", -1)));
            text = replaceAll(text, u"%LENGTH%", dataSize(size));
            countStatistic("WrittenTracks", 1);
            countStatistic("WrittenBytes", size);
            char clock[32];
            const std::u16string format = localizeText("Global.MinSecFormat", u"%02d:%02d");
            std::snprintf(clock, sizeof clock, vexa::text::toUtf8(format).c_str(), vexa::getInt32Or(record, "MINUTES", 0),
                          vexa::getInt32Or(record, "SECONDS", 0));
            text = replaceAll(text, u"%LENGTHTIME%", u16(clock) + u" " + localizeText("Global.Unit.Min", u"Min"));
        } else if (id == 72 || id == 77) {
            discType = vexa::getInt32Or(record, "DT", -1);
            const std::int32_t speed = vexa::getInt32Or(record, "WSPEED", 0);
            text = replaceAll(text, u"%SPEEDKBS%", number(speed));
            text = replaceAll(text, u"%SPEED%", speedText(discType, speed));
            if (id == 77 && m_discTypes)
                text = replaceAll(text, u"%MEDIUMTYPE%", m_discTypes->getDiscTypeName(discType));
        }
    }
    text = expand(text, -1);
    vexa::IString* result = formatted(text, record);
    if (hidden && !always && result) {
        result->Release();
        return nullptr;
    }
    return result;
}

vexa::IString* CEngineMessageTexts::MessageRecordText(std::int32_t id, vexa::IProperties* record) {
    if (!m_manager)
        return nullptr;
    if (id == -88) {
        const std::u16string party = ErrorRecordParty(record);
        std::u16string line;
        char buffer[128];
        if (party == u"crvarc::CError") {
            std::snprintf(buffer, sizeof buffer, "crvarc::CError(%d):", ArchiveErrorCode(record));
            const std::u16string message = enginemessagetexts::stringValue(record, "crvarc::CError::Message");
            line = enginemessagetexts::u16(buffer) + (message.empty() ? u"-" : message) + u"\n";
        } else if (party == u"bckprj::CFilesystemObjectException") {
            std::snprintf(buffer, sizeof buffer, "bckprj::CFilesystemObjectException Error %d\n", FilesystemObjectErrorReason(record));
            line = enginemessagetexts::u16(buffer);
        } else if (party == u"CRestoreBackupManager") {
            std::snprintf(buffer, sizeof buffer, "CRestoreBackupManager Error %d\n", RestoreErrorCode(record));
            line = enginemessagetexts::u16(buffer);
        } else if (party == u"CBackupManager") {
            std::snprintf(buffer, sizeof buffer, "CBackupManager Error %d\n", BackupErrorCode(record));
            line = enginemessagetexts::u16(buffer);
        } else if (party == u"CCryptedDiscManager" || party == u"CScratchProtectionDiscManager") {
            line = party + u" Error 0\n";
        } else if (!party.empty() && party != u"Win32Error") {
            line = party + u"\n";
        }
        return makeString(line);
    }
    auto text = vexa::CPtr<vexa::IString>::adopt(m_manager->getMessageText(id, record));
    return text ? m_manager->formatMessage(text.get(), record) : nullptr;
}

std::int32_t CEngineMessageTexts::ArchiveErrorCode(vexa::IProperties* record) {
    return vexa::getInt32Or(record, "crvarc::CError::ErrorCode", 11);
}

std::u16string CEngineMessageTexts::ArchiveErrorText(std::int32_t code) {
    switch (code) {
    case 4:
    case 5:
    case 7:
    case 9: return localizeText("crvarc.Error.ReadError", u"A read error occurred.");
    case 6: return localizeText("crvarc.Error.OpenFileFailed", u"The file could not be opened.");
    case 14: return localizeText("crvarc.Error.WrongPart", u"The file is not the requested part.");
    case 15: return localizeText("crvarc.Error.WrongArchive", u"The file is not a part of this archive.");
    default: return localizeText("crvarc.Error.Internal", u"An internal error occurred.");
    }
}

std::int32_t CEngineMessageTexts::BackupErrorCode(vexa::IProperties* record) {
    return vexa::getInt32Or(record, "CBackupManager::ErrorCode", 1);
}

std::u16string CEngineMessageTexts::BackupErrorText(std::int32_t code) {
    return code == 0 ? localizeText("CBackupManager.Error.AbortProcess", u"The backup process has been canceled successfully.")
                     : localizeText("CBackupManager.Error.InternalError", u"An internal error occurred.");
}

std::int32_t CEngineMessageTexts::RestoreErrorCode(vexa::IProperties* record) {
    return vexa::getInt32Or(record, "CRestoreBackupManager::ErrorCode", 1);
}

std::u16string CEngineMessageTexts::RestoreErrorText(std::int32_t code) {
    switch (code) {
    case 0: return localizeText("CRestoreBackupManager.Error.InvalidFileID", u"The archive file is not compatible.");
    case 2: return localizeText("CRestoreBackupManager.Error.InvalidFilePath", u"A file path was invalid.");
    case 3: return localizeText("CRestoreBackupManager.Error.AbortProcess", u"The restore process has been canceled successfully.");
    case 4: return localizeText("CRestoreBackupManager.Error.InvalidFile", u"An error occurred while checking the archive file.");
    case 5: return localizeText("CRestoreBackupManager.Error.WrongPart", u"This part of archive is not the requested part.");
    default: return localizeText("CRestoreBackupManager.Error.InternalError", u"An internal error occurred.");
    }
}

std::int32_t CEngineMessageTexts::FilesystemObjectErrorReason(vexa::IProperties* record) {
    return vexa::getInt32Or(record, "bckprj::CFilesystemObjectException::Reason", 0);
}

std::u16string CEngineMessageTexts::FilesystemObjectErrorText(std::int32_t reason) {
    if (reason == 1)
        return SystemErrorText(ENOENT);
    if (reason == 2)
        return SystemErrorText(EACCES);
    return localizeText("Global.Error.InternalError", u"An internal error occurred.");
}

std::u16string CEngineMessageTexts::ErrorRecordFileName(vexa::IProperties* record) {
    return enginemessagetexts::stringValue(record, "FILENAME");
}

std::u16string CEngineMessageTexts::ErrorRecordParty(vexa::IProperties* record) {
    return enginemessagetexts::stringValue(record, "PartyID");
}

std::int32_t CEngineMessageTexts::ErrorRecordLastError(vexa::IProperties* record) {
    return vexa::getInt32Or(record, "LASTERROR", 0);
}

std::u16string CEngineMessageTexts::SystemErrorText(std::int32_t code) {
    if (code <= 0)
        return {};
    char buffer[256];
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    if (!text || std::strncmp(text, "Unknown error", 13) == 0)
        return {};
    return enginemessagetexts::u16(text);
}

}  // namespace klndsk
