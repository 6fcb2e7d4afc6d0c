// Reader of the program's language files (".crvlang"): the language header and the translated string tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zimra/String.h"

namespace chf {
class IStream;
}

namespace zimra {

class CLanguageResourceReader {
public:
    CLanguageResourceReader();

    // Read a language file from the stream's current position. A file that is not a
    // language file or is damaged raises chf::CChunkFileError and leaves the reader as
    // it was. loadHeader leaves the entry table empty; load also reads every string table.
    void loadHeader(chf::IStream* stream);
    void load(chf::IStream* stream);
    // The same for the language file at a local path, opened for reading through the stream manager;
    // opening errors are the stream manager's (CFileNotFoundError ...).
    void loadHeader(const String& path);
    void load(const String& path);

    // Missing texts are given as empty texts.
    const String& getLanguageTag() const { return languageTag_; }
    // The tag split at its hyphens; a leading single x or X stays joined to the part after it.
    const std::vector<String>& getLanguageTagParts() const { return languageTagParts_; }
    const String& getLanguageText1() const { return languageText1_; }
    const String& getLanguageText2() const { return languageText2_; }
    const String& getApplicationId() const { return applicationId_; }
    const String& getApplicationText() const { return applicationText_; }
    const String& getComment() const { return comment_; }
    // The translation's author from the extra data; empty when there is none.
    String getAuthor() const;
    std::uint32_t getVersion() const { return version_; }

    // Entry cursor: starts before the first entry; each nextEntry moves along the table
    // and says whether there is an entry. The getters give empty texts when there is none.
    void resetEntries();
    bool nextEntry();
    const String& getEntryKey() const;
    const String& getEntryText() const;
    const String& getEntrySecondText() const;
    const String& getEntryThirdText() const;
    std::size_t getEntryCount() const { return table_.entries.size(); }
    std::size_t getBucketCount() const { return table_.buckets.size(); }

    static std::uint32_t hashKey(const std::u16string& key);
    // Zero-terminated texts compared unit by unit after lowering A-Z, by the low byte of
    // each unit taken as a signed 8-bit number: -1, 0 or +1.
    static int compareLowBytesIgnoringCase(const char16_t* left, const char16_t* right);
    // Zero-terminated texts compared unit by unit after lower-casing through the string
    // case table, as unsigned 16-bit units: -1, 0 or +1.
    static int compareIgnoringCase(const char16_t* left, const char16_t* right);

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    struct Entry {
        std::uint32_t hash = 0;
        String key, text, secondText, thirdText;
        std::size_t next = kNone;
    };
    struct EntryTable {
        EntryTable();
        void add(Entry entry);
        std::vector<Entry> entries;
        std::vector<std::size_t> buckets;  // head entry of each chain
    };

    friend class LanguageFileParser;

    String languageTag_;
    std::vector<String> languageTagParts_;
    String languageText1_, languageText2_;
    String applicationId_, applicationText_;
    String comment_;
    std::map<std::u16string, std::u16string> extraData_;
    std::uint32_t version_ = 0;
    EntryTable table_;

    std::size_t cursorBucket_ = kNone;
    std::size_t cursorEntry_ = kNone;
};

}  // namespace zimra
