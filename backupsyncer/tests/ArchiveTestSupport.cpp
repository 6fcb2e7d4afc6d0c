// Shared pieces of the archive tests.
#include "ArchiveTestSupport.h"

#include "backupsyncerlib/archive/CAESBlockCipher.h"
#include "backupsyncerlib/archive/CArchiveReader.h"
#include "backupsyncerlib/archive/CDecryptingStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CMultiPartFileStream.h"
#include "backupsyncerlib/archive/CSHA1Hash.h"
#include "backupsyncerlib/archive/OpenEncryptedArchive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace crvarc::test {

namespace {

class CMemoryStream : public IStream {
public:
    explicit CMemoryStream(std::string data) : data_(std::move(data)) {}
    std::uint64_t getLength() override { return data_.size(); }
    std::size_t read(void* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, data_.size() - position_);
        std::memcpy(buffer, data_.data() + position_, n);
        position_ += n;
        return n;
    }
    std::uint64_t skip(std::uint64_t count) override {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, data_.size() - position_));
        position_ += n;
        return n;
    }
    std::uint64_t getPosition() override { return position_; }
    bool isAtEnd() override { return position_ == data_.size(); }
    void release() override { delete this; }

private:
    std::string data_;
    std::size_t position_ = 0;
};

}  // namespace

CMemoryItemCursor::CMemoryItemCursor(std::vector<MemoryItem> items, bool sizesFinal)
    : items_(std::move(items)), sizesFinal_(sizesFinal) {
    const char value[4] = {1, 2, 3, 4};
    for (const auto& item : items_) {
        CPropertyList list;
        list.add("TestProp", value, sizeof value);
        for (const auto& [key, data] : item.properties)
            list.add(key.c_str(), data.data(), data.size());
        properties_.push_back(std::move(list));
    }
}

const MemoryItem& CMemoryItemCursor::current() const { return items_.at(static_cast<std::size_t>(index_)); }

IStream* CMemoryItemCursor::createStream() {
    return new CMemoryStream(current().servedData ? *current().servedData : current().data);
}

bool CMemoryItemCursor::getMaxRecordSizes(std::uint64_t& pathBytes, std::uint64_t& propertyCount,
                                          std::uint64_t& propertyBytes) {
    pathBytes = 0;
    for (const auto& item : items_)
        pathBytes = std::max<std::uint64_t>(pathBytes, item.path.size());
    propertyCount = 1;
    propertyBytes = 4;
    for (const auto& list : properties_) {
        propertyCount = std::max<std::uint64_t>(propertyCount, list.getCount());
        propertyBytes = std::max<std::uint64_t>(propertyBytes, list.serializedSize());
    }
    return true;
}

void* CMemoryItemCursor::createBookmark() {
    ++openBookmarks_;
    return new long(index_);
}

void CMemoryItemCursor::gotoBookmark(void* bookmark) { index_ = *static_cast<long*>(bookmark); }

void CMemoryItemCursor::releaseBookmark(void* bookmark) {
    --openBookmarks_;
    delete static_cast<long*>(bookmark);
}

bool CMemoryItemCursor::next() {
    if (index_ + 1 >= static_cast<long>(items_.size())) {
        index_ = static_cast<long>(items_.size());
        return false;
    }
    ++index_;
    return true;
}

std::string testBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((rng() % 7 == 0) ? rng() : 'a' + (i % 13));
    return out;
}

std::vector<std::filesystem::path> writeParts(IMultiPartStream& stream, std::uint64_t maxPartLength,
                                              const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> parts;
    std::vector<char> buffer(100000);
    do {
        stream.beginPart(maxPartLength);
        char name[32];
        std::snprintf(name, sizeof name, ".%03zu", parts.size());
        const auto path = folder / (prefix + name);
        std::ofstream out(path, std::ios::binary);
        out.write("CRVBACKUP", 9);
        while (!stream.isEndOfPart()) {
            const std::size_t got = stream.read(buffer.data(), buffer.size());
            out.write(buffer.data(), static_cast<std::streamsize>(got));
            if (got == 0 && !stream.isEndOfPart())
                throw std::runtime_error("archive stream delivers nothing before its part ends");
        }
        parts.push_back(path);
    } while (!stream.isEndOfStream());
    return parts;
}

std::vector<ReadItem> readArchive(const std::vector<std::filesystem::path>& parts, const char* password) {
    CMultiPartFileStream files;
    std::size_t next = 0;
    const auto present = [&] {
        files.setPartFile(parts.at(next).string(), next + 1 == parts.size());
        ++next;
    };
    present();
    CAESBlockCipher cipher;
    CSHA1Hash hash;
    std::unique_ptr<CDecryptingStream> decrypting;
    IMultiPartStream* source = &files;
    if (password) {
        decrypting = std::make_unique<CDecryptingStream>(1, &files);
        if (!unlockArchive(*decrypting, cipher, hash, password))
            throw CError(errc::InvalidArgument, "wrong password");
        source = decrypting.get();
    }
    CArchiveReader reader(1, source, true, true);
    std::vector<ReadItem> items;
    std::vector<char> buffer(65536);
    for (;;) {
        if (!reader.nextItem()) {
            if (next >= parts.size())
                break;
            present();
            reader.openPart(true);
            continue;
        }
        ReadItem item{reader.getCursor()->getKind(), reader.getCursor()->path(), reader.getCursor()->getSize(), {}};
        if (reader.hasItemData()) {
            reader.beginPart(kUnknown);
            for (;;) {
                const std::size_t got = reader.read(buffer.data(), buffer.size());
                item.data.append(buffer.data(), got);
                if (got > 0)
                    continue;
                if (reader.isEndOfStream())
                    break;
                present();
                reader.beginPart(kUnknown);
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

kiln::test::ToolResult runPythonReader(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"python3", std::string(KILN_SOURCE_DIR) + "/backupsyncer/tests/crvarc_read.py"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return kiln::test::runTool(argv);
}

}  // namespace crvarc::test
