// The texts of the engine's messages: the status text users see and the record line for the log.
#pragma once

#include "vexa/CPtr.h"
#include "vexa/IManager.h"

#include <cstdint>
#include <functional>
#include <string>

namespace klndsk {

class CEngineDiscTypes;

// What the texts need of the application; empty hooks fall back to plain forms.
struct EngineTextHost {
    // The application's placeholders (%MEDIUMTYPE% ...) for a disc type (-1: the current one).
    std::function<std::u16string(const std::u16string& text, std::int32_t discType)> expandPlaceholders;
    // A 64-bit statistics value of the section "Statistics".
    std::function<std::int64_t(const char* name)> getStatistic;
    std::function<void(const char* name, std::int64_t value)> setStatistic;
};

class CEngineMessageTexts {
public:
    CEngineMessageTexts(vexa::IManager* manager, const CEngineDiscTypes* discTypes, EngineTextHost host = {});

    // The status text of a message (one reference), or null when it has none or is hidden.
    vexa::IString* EngineMessageText(std::int32_t id, vexa::IProperties* record);
    // The record line for the log (one reference).
    vexa::IString* MessageRecordText(std::int32_t id, vexa::IProperties* record);

    // Readers of the error records the program's own code reports as message -88.
    static std::int32_t ArchiveErrorCode(vexa::IProperties* record);
    static std::u16string ArchiveErrorText(std::int32_t code);
    static std::int32_t BackupErrorCode(vexa::IProperties* record);
    static std::u16string BackupErrorText(std::int32_t code);
    static std::int32_t RestoreErrorCode(vexa::IProperties* record);
    static std::u16string RestoreErrorText(std::int32_t code);
    static std::int32_t FilesystemObjectErrorReason(vexa::IProperties* record);
    static std::u16string FilesystemObjectErrorText(std::int32_t reason);
    static std::u16string ErrorRecordFileName(vexa::IProperties* record);
    static std::u16string ErrorRecordParty(vexa::IProperties* record);
    static std::int32_t ErrorRecordLastError(vexa::IProperties* record);
    // The system's text of an error number ("LASTERROR" holds one); empty when it has none.
    static std::u16string SystemErrorText(std::int32_t code);

private:
    vexa::IString* makeString(const std::u16string& text);
    vexa::IString* formatted(const std::u16string& text, vexa::IProperties* record);
    std::u16string expand(const std::u16string& text, std::int32_t discType);
    void countStatistic(const char* name, std::int64_t amount);
    std::u16string speedText(std::int32_t discType, std::int32_t speedKBs);

    vexa::CPtr<vexa::IManager> m_manager;
    const CEngineDiscTypes* m_discTypes;
    EngineTextHost m_host;
};

}  // namespace klndsk
