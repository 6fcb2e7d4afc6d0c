// An item's or a header's properties: entries of an 8-byte key and a byte array, in insertion order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace crvarc {

class CChunkReader;

class CPropertyList {
public:
    struct Entry {
        char key[8];
        std::vector<std::uint8_t> data;
    };

    void add(const char* key, const void* data, std::size_t length);
    void assign(const CPropertyList& other) { entries_ = other.entries_; }
    void clear() { entries_.clear(); }
    std::size_t getCount() const { return entries_.size(); }
    const Entry& getEntry(std::size_t index) const { return entries_.at(index); }
    // The first entry with this key, or null.
    const Entry* find(std::string_view key) const;

    std::uint64_t serializedSize() const;
    std::size_t write(std::uint8_t* dst) const;
    // Entries are believed only as far as their bytes arrive.
    void read(CChunkReader& reader);

private:
    std::vector<Entry> entries_;
};

}  // namespace crvarc
