// The record, for a disc continued session after session, of where each session's ISO 9660 and UDF
// structures and its own list lie: a "CRV--DIF" chunk file.
#pragma once

#include "vexa/IEngineManager.h"
#include "vexa/IReadStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs {

class CDifferentialDataList {
public:
    // Locations of 0 or below are absent.
    struct SessionEntry {
        std::int64_t isoLocation = 0;
        std::int64_t udfLocation = 0;
        std::int64_t difLocation = 0;
    };

    std::size_t addSession();
    std::size_t getSessionCount() const { return m_entries.size(); }
    SessionEntry& session(std::size_t index) { return *m_entries.at(index); }
    std::int64_t getISOLocation(std::size_t index) const { return m_entries.at(index)->isoLocation; }
    void setISOLocation(std::size_t index, std::int64_t value) { m_entries.at(index)->isoLocation = value; }
    void setUDFLocation(std::size_t index, std::int64_t value) { m_entries.at(index)->udfLocation = value; }

    // The stored form as an engine read stream that owns its bytes, made by `manager` (the
    // process-wide one when none is given); null when it cannot be made.
    vexa::IReadStream* writeList(vexa::IEngineManager* manager = nullptr) const;
    // Appends the entries of a stored list; false for anything that is not one (entries read
    // before a failure stay).
    bool readList(vexa::IReadStream* stream);
    // "CRV-DIF<location in upper-case hex>-" with its terminating zero, when the buffer is longer
    // than the text; otherwise nothing is written and the answer is false.
    static bool makeIdentifierText(char* buffer, std::size_t size, std::int64_t location);

private:
    std::vector<std::unique_ptr<SessionEntry>> m_entries;
};

// The identifier text of a location on a medium: "CRV-", then key, value and "-" for each pair in
// the order the keys were first set.
class CIdentifierText {
public:
    void set(const std::string& key, const std::string& value);
    std::string text() const;

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

}  // namespace fs
