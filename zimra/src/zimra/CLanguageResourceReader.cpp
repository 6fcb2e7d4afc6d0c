// Reading ".crvlang" language files: header chunks, extra data and the merged string tables.
#include "zimra/CLanguageResourceReader.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "zimra/CUnicodeTable.h"
#include "zimra/StringConversion.h"
#include "zimra/chf/CChunkFile.h"
#include "zimra/chf/CChunkFileError.h"
#include "zimra/chf/CZimraFileStream.h"

namespace zimra {

namespace {

constexpr chf::ChunkId kResourceSet = chf::makeId("RSID");
constexpr chf::ChunkId kLanguage = chf::makeId("lang");
constexpr chf::ChunkId kApplication = chf::makeId("apid");
constexpr chf::ChunkId kComment = chf::makeId("cmnt");
constexpr chf::ChunkId kExtraData = chf::makeId("xdid");
constexpr chf::ChunkId kVersion = chf::makeId("vers");
constexpr chf::ChunkId kStringTable = chf::makeId("STMP");
constexpr chf::ChunkId kTableData = chf::makeId("data");

const String& emptyText() {
    static const String empty = fromWChar(u"", 0);
    return empty;
}

String toText(const std::u16string& text) {
    return fromWChar(text.data(), static_cast<std::int32_t>(text.size()));
}

// Holds one reference of a chunk object and gives it back however the scope is left.
template <class T>
class Ref {
public:
    explicit Ref(T* object) : object_(object) {}
    ~Ref() {
        try {
            object_->release();
        } catch (const chf::CChunkFileError&) {
            // Reading changes no sizes, so there is nothing a release could fail to write.
        }
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return object_; }
    T* get() const { return object_; }

private:
    T* object_;
};

// Reads the values of one chunk's payload, never past its end: every count taken from
// the file is checked against the bytes the payload still holds.
class PayloadReader {
public:
    explicit PayloadReader(chf::CChunkStream* stream) : stream_(stream) {}

    std::uint32_t readUint32() {
        unsigned char bytes[4];
        readBytes(bytes, 4);
        return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    }

    // A count n of UTF-16LE units, the last one the terminator; n = 0 is a missing text.
    std::optional<std::u16string> readText() {
        const std::uint32_t count = readUint32();
        if (count == 0)
            return std::nullopt;
        // Besides fitting the payload, the text must fit a String's 32-bit byte length.
        if (count > remaining() / 2 || count > INT32_MAX / 2)
            throw chf::CChunkFileError();
        std::u16string text(count, u'\0');
        unsigned char buffer[4096];
        for (std::size_t done = 0; done < count;) {
            const std::size_t units = std::min<std::size_t>(count - done, sizeof buffer / 2);
            readBytes(buffer, units * 2);
            for (std::size_t i = 0; i < units; ++i)
                text[done + i] = static_cast<char16_t>(buffer[2 * i] | buffer[2 * i + 1] << 8);
            done += units;
        }
        // The last unit is the terminator, whatever the file holds there.
        text.pop_back();
        return text;
    }

private:
    std::uint64_t remaining() const { return stream_->getSize() - stream_->getPosition(); }

    void readBytes(unsigned char* out, std::size_t length) {
        if (length > remaining())
            throw chf::CChunkFileError();
        stream_->read(out, static_cast<int>(length));
    }

    chf::CChunkStream* stream_;
};

std::u16string orEmpty(std::optional<std::u16string> text) {
    return text ? std::move(*text) : std::u16string();
}

std::vector<String> splitTag(const std::u16string& tag) {
    std::vector<String> texts;
    if (tag.empty())
        return texts;
    std::vector<std::u16string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t hyphen = tag.find(u'-', from);
        parts.push_back(tag.substr(from, hyphen == std::u16string::npos ? std::u16string::npos : hyphen - from));
        if (hyphen == std::u16string::npos)
            break;
        from = hyphen + 1;
    }
    // A private-use prefix ("x-klingon") is one part with what follows it.
    if (parts.size() > 1 && (parts[0] == u"x" || parts[0] == u"X")) {
        parts[0] += u'-' + parts[1];
        parts.erase(parts.begin() + 1);
    }
    for (const std::u16string& part : parts)
        texts.push_back(toText(part));
    return texts;
}

// Moves to the first chunk with the given id at this level; false when there is none.
bool findChunk(chf::CChunkIterator* iterator, chf::ChunkId id) {
    iterator->rewind();
    while (iterator->next()) {
        if (iterator->getId() == id)
            return true;
    }
    return false;
}

}  // namespace

// Fills a fresh reader from a file, so that a damaged file leaves the caller's reader untouched.
class LanguageFileParser {
public:
    static void parse(chf::IStream* stream, bool withTables, CLanguageResourceReader& out) {
        Ref<chf::CChunkFile> file(chf::CChunkFile::open(stream));
        if (file->getMagic() != "URESFILE")
            throw chf::CChunkFileError();
        readHeader(file.get(), out);
        if (withTables)
            readTables(file.get(), out);
    }

private:
    static void readHeader(chf::CChunkFile* file, CLanguageResourceReader& out) {
        // The language chunk counts only where it leads the file, behind any resource-set ids.
        file->rewind();
        while (file->next()) {
            if (file->getId() == kLanguage) {
                Ref<chf::CChunkStream> chunk(file->openStream());
                PayloadReader payload(chunk.get());
                const std::u16string tag = orEmpty(payload.readText());
                out.languageText1_ = toText(orEmpty(payload.readText()));
                out.languageText2_ = toText(orEmpty(payload.readText()));
                out.languageTag_ = toText(tag);
                out.languageTagParts_ = splitTag(tag);
                break;
            }
            if (file->getId() != kResourceSet)
                break;
        }
        if (findChunk(file, kApplication)) {
            Ref<chf::CChunkStream> chunk(file->openStream());
            PayloadReader payload(chunk.get());
            out.applicationId_ = toText(orEmpty(payload.readText()));
            out.applicationText_ = toText(orEmpty(payload.readText()));
        }
        if (findChunk(file, kComment)) {
            Ref<chf::CChunkStream> chunk(file->openStream());
            PayloadReader payload(chunk.get());
            out.comment_ = toText(orEmpty(payload.readText()));
        }
        if (findChunk(file, kExtraData)) {
            Ref<chf::CChunkStream> chunk(file->openStream());
            PayloadReader payload(chunk.get());
            // Each pair is read before the next count check, so a huge count ends with the data.
            for (std::uint32_t pairs = payload.readUint32(); pairs > 0; --pairs) {
                std::optional<std::u16string> key = payload.readText();
                std::optional<std::u16string> value = payload.readText();
                if (!key)
                    continue;
                if (value)
                    out.extraData_[*key] = std::move(*value);
                else
                    out.extraData_.erase(*key);
            }
        }
        if (findChunk(file, kVersion)) {
            Ref<chf::CChunkStream> chunk(file->openStream());
            PayloadReader payload(chunk.get());
            out.version_ = payload.readUint32();
        }
        file->rewind();
    }

    static void readTables(chf::CChunkFile* file, CLanguageResourceReader& out) {
        file->rewind();
        while (file->next()) {
            if (file->getId() != kStringTable)
                continue;
            Ref<chf::CChunkIterator> table(file->openIterator());
            if (!findChunk(table.get(), kTableData))
                continue;
            Ref<chf::CChunkStream> chunk(table->openStream());
            PayloadReader payload(chunk.get());
            for (std::uint32_t entries = payload.readUint32(); entries > 0; --entries) {
                CLanguageResourceReader::Entry entry;
                payload.readUint32();
                const std::u16string key = orEmpty(payload.readText());
                entry.hash = CLanguageResourceReader::hashKey(key);
                entry.key = toText(key);
                entry.text = toText(orEmpty(payload.readText()));
                entry.secondText = toText(orEmpty(payload.readText()));
                entry.thirdText = toText(orEmpty(payload.readText()));
                out.table_.add(std::move(entry));
            }
        }
        file->rewind();
    }
};

CLanguageResourceReader::EntryTable::EntryTable() : buckets(1000, kNone) {}

void CLanguageResourceReader::EntryTable::add(Entry entry) {
    const std::size_t index = entries.size();
    const std::size_t bucket = entry.hash % buckets.size();
    entry.next = buckets[bucket];
    entries.push_back(std::move(entry));
    buckets[bucket] = index;
    // More than 0.8 entries per bucket: double, moving each chain from its head in bucket order.
    if (entries.size() * 5 <= buckets.size() * 4)
        return;
    std::vector<std::size_t> grown(buckets.size() * 2, kNone);
    for (std::size_t head : buckets) {
        for (std::size_t at = head; at != kNone;) {
            Entry& moving = entries[at];
            const std::size_t following = moving.next;
            const std::size_t target = moving.hash % grown.size();
            moving.next = grown[target];
            grown[target] = at;
            at = following;
        }
    }
    buckets = std::move(grown);
}

CLanguageResourceReader::CLanguageResourceReader()
    : languageTag_(emptyText()),
      languageText1_(emptyText()),
      languageText2_(emptyText()),
      applicationId_(emptyText()),
      applicationText_(emptyText()),
      comment_(emptyText()) {}

void CLanguageResourceReader::loadHeader(chf::IStream* stream) {
    CLanguageResourceReader loaded;
    LanguageFileParser::parse(stream, false, loaded);
    *this = std::move(loaded);
}

void CLanguageResourceReader::load(chf::IStream* stream) {
    CLanguageResourceReader loaded;
    LanguageFileParser::parse(stream, true, loaded);
    *this = std::move(loaded);
}

void CLanguageResourceReader::loadHeader(const String& path) {
    Ref<chf::CZimraFileStream> stream(new chf::CZimraFileStream(path, chf::CZimraFileStream::kRead));
    loadHeader(stream.get());
}

void CLanguageResourceReader::load(const String& path) {
    Ref<chf::CZimraFileStream> stream(new chf::CZimraFileStream(path, chf::CZimraFileStream::kRead));
    load(stream.get());
}

String CLanguageResourceReader::getAuthor() const {
    const auto found = extraData_.find(u"CRV_LANG_AUTHOR");
    return found == extraData_.end() ? emptyText() : toText(found->second);
}

void CLanguageResourceReader::resetEntries() {
    cursorBucket_ = kNone;
    cursorEntry_ = kNone;
}

bool CLanguageResourceReader::nextEntry() {
    if (cursorEntry_ != kNone && table_.entries[cursorEntry_].next != kNone) {
        cursorEntry_ = table_.entries[cursorEntry_].next;
        return true;
    }
    std::size_t bucket = cursorBucket_ == kNone ? 0 : cursorBucket_ + 1;
    for (; bucket < table_.buckets.size(); ++bucket) {
        if (table_.buckets[bucket] != kNone) {
            cursorBucket_ = bucket;
            cursorEntry_ = table_.buckets[bucket];
            return true;
        }
    }
    cursorBucket_ = table_.buckets.size();
    cursorEntry_ = kNone;
    return false;
}

const String& CLanguageResourceReader::getEntryKey() const {
    return cursorEntry_ == kNone ? emptyText() : table_.entries[cursorEntry_].key;
}

const String& CLanguageResourceReader::getEntryText() const {
    return cursorEntry_ == kNone ? emptyText() : table_.entries[cursorEntry_].text;
}

const String& CLanguageResourceReader::getEntrySecondText() const {
    return cursorEntry_ == kNone ? emptyText() : table_.entries[cursorEntry_].secondText;
}

const String& CLanguageResourceReader::getEntryThirdText() const {
    return cursorEntry_ == kNone ? emptyText() : table_.entries[cursorEntry_].thirdText;
}

std::uint32_t CLanguageResourceReader::hashKey(const std::u16string& key) {
    std::uint32_t hash = 0;
    for (char16_t unit : key) {
        // The right shift keeps the sign bit.
        const auto shifted = static_cast<std::uint32_t>(static_cast<std::int32_t>(hash) >> 2);
        hash ^= (hash << 5) + shifted + unit;
    }
    return hash;
}

int CLanguageResourceReader::compareLowBytesIgnoringCase(const char16_t* left, const char16_t* right) {
    const auto lowered = [](char16_t unit) {
        const char16_t lower = unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
        return static_cast<std::int8_t>(lower & 0xFF);
    };
    for (;; ++left, ++right) {
        if (*left == 0)
            return *right == 0 ? 0 : -1;
        if (*right == 0)
            return 1;
        const std::int8_t a = lowered(*left);
        const std::int8_t b = lowered(*right);
        if (a != b)
            return a < b ? -1 : 1;
    }
}

int CLanguageResourceReader::compareIgnoringCase(const char16_t* left, const char16_t* right) {
    const auto lowered = [](char16_t unit) {
        return static_cast<std::uint16_t>(unit + gUnicodeTable.getLowerDelta(unit));
    };
    for (;; ++left, ++right) {
        if (*left == 0)
            return *right == 0 ? 0 : -1;
        if (*right == 0)
            return 1;
        const std::uint16_t a = lowered(*left);
        const std::uint16_t b = lowered(*right);
        if (a != b)
            return a < b ? -1 : 1;
    }
}

}  // namespace zimra
