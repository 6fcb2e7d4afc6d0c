// The differential data list and its "CRV--DIF" chunk file.
#include "fs/CDifferentialDataList.h"

#include "CChunkNavigator.h"
#include "vexa/CPtr.h"
#include "vexa/EngineRoot.h"
#include "zimra/chf/CChunkFile.h"
#include "zimra/chf/CMemStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace fs {

namespace difflist {

constexpr char kMagic[] = "CRV--DIF";

// Releases a chunk-file object's reference when it goes.
template <class T>
struct Holder {
    T* object;
    explicit Holder(T* o) : object(o) {}
    ~Holder() {
        if (object)
            object->release();
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
};

void writeValue(chf::CChunkIterator& chunk, const void* value, int length) { chunk.write(value, length); }

std::int64_t read64(chf::CChunkIterator& chunk) {
    unsigned char bytes[8];
    chunk.read(bytes, 8);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[i];
    return static_cast<std::int64_t>(value);
}

std::uint32_t read32(chf::CChunkIterator& chunk) {
    unsigned char bytes[4];
    chunk.read(bytes, 4);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void put(unsigned char* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace difflist

std::size_t CDifferentialDataList::addSession() {
    m_entries.push_back(std::make_unique<SessionEntry>());
    return m_entries.size() - 1;
}

vexa::IReadStream* CDifferentialDataList::writeList(vexa::IEngineManager* manager) const {
    vexa::CPtr<vexa::IEngineManager> own;
    if (!manager) {
        own = vexa::CPtr<vexa::IEngineManager>::adopt(vexa::globalEngineManager());
        manager = own.get();
    }
    if (!manager)
        return nullptr;
    try {
        difflist::Holder<chf::CMemStream> memory(new chf::CMemStream());
        {
            difflist::Holder<chf::CChunkFile> file(chf::CChunkFile::create(memory.object, difflist::kMagic));
            CChunkNavigator navigator(file.object);
            navigator.beginChunk("VERS");
            unsigned char version[8];
            difflist::put(version, 1, 4);
            difflist::put(version + 4, 1, 4);
            difflist::writeValue(navigator.current(), version, 8);
            navigator.leave();
            navigator.beginChunk("SESS");
            for (const auto& entry : m_entries) {
                navigator.beginChunk("SESN");
                const std::pair<const char(&)[5], std::int64_t> fields[] = {
                    {"UDFL", entry->udfLocation}, {"ISOL", entry->isoLocation}, {"DIFL", entry->difLocation}};
                for (const auto& [id, value] : fields) {
                    if (value <= 0)
                        continue;
                    navigator.beginChunk(id);
                    unsigned char bytes[8];
                    difflist::put(bytes, static_cast<std::uint64_t>(value), 8);
                    difflist::writeValue(navigator.current(), bytes, 8);
                    navigator.leave();
                }
                navigator.leave();
            }
            navigator.leave();
            navigator.leaveAll();
        }
        const std::uint64_t size = memory.object->getSize();
        void* block = std::malloc(size ? size : 1);
        if (!block)
            return nullptr;
        std::memcpy(block, memory.object->getData(), size);
        return manager->createOwnedMemoryStream(block, size, &std::free, nullptr);
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool CDifferentialDataList::readList(vexa::IReadStream* stream) {
    if (!stream || !stream->rewind())
        return false;
    try {
        difflist::Holder<chf::CMemStream> memory(new chf::CMemStream());
        unsigned char chunk[16384];
        for (std::uint32_t got; (got = stream->read(chunk, sizeof chunk)) > 0;)
            memory.object->write(chunk, static_cast<int>(got));
        memory.object->seek(0);
        difflist::Holder<chf::CChunkFile> file(chf::CChunkFile::open(memory.object));
        if (file.object->getMagic() != difflist::kMagic)
            return false;
        CChunkNavigator navigator(file.object);
        if (!navigator.findChunk("VERS"))
            return false;
        difflist::read32(navigator.current());
        if (difflist::read32(navigator.current()) > 1)
            return false;
        navigator.leave();
        if (!navigator.nextChunk())
            return true;
        if (!navigator.checkChunk("SESS")) {
            navigator.leave();
            return true;
        }
        while (navigator.nextChunk()) {
            if (navigator.checkChunk("SESN")) {
                SessionEntry& entry = session(addSession());
                while (navigator.nextChunk()) {
                    if (navigator.checkChunk("UDFL"))
                        entry.udfLocation = difflist::read64(navigator.current());
                    else if (navigator.checkChunk("ISOL"))
                        entry.isoLocation = difflist::read64(navigator.current());
                    else if (navigator.checkChunk("DIFL"))
                        entry.difLocation = difflist::read64(navigator.current());
                    navigator.leave();
                }
            }
            navigator.leave();
        }
        navigator.leaveAll();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CDifferentialDataList::makeIdentifierText(char* buffer, std::size_t size, std::int64_t location) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(location));
    if (std::strlen(hex) > 15)
        return false;
    CIdentifierText text;
    text.set("DIF", hex);
    const std::string result = text.text();
    if (!buffer || size <= result.size())
        return false;
    std::memcpy(buffer, result.c_str(), result.size() + 1);
    return true;
}

void CIdentifierText::set(const std::string& key, const std::string& value) {
    for (auto& pair : m_pairs)
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    m_pairs.emplace_back(key, value);
}

std::string CIdentifierText::text() const {
    std::string out = "CRV-";
    for (const auto& [key, value] : m_pairs)
        out += key + value + "-";
    return out;
}

}  // namespace fs
