// Fuzzes the UDF reader: opens the input as an image and reads every directory and file it lists.
#include "fs/CException.h"
#include "fs/udf/CVolumeReader.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The input is a sparse image: records of a 2-byte little-endian block number followed by that
// block's 2048 bytes (the last one may be short); every other block is zero. A UDF volume needs
// blocks up to 256 and beyond but only a few dozen of them hold anything, so the corpus stays small.
constexpr std::size_t kBlock = 2048;
constexpr std::size_t kRecord = 2 + kBlock;
constexpr std::size_t kMaxBlocks = 4096;
constexpr int kMaxEntries = 2000;
constexpr std::uint64_t kMaxBytes = 4u << 20;

struct OutOfBudget {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t blocks = 0;
    for (std::size_t at = 0; at + 2 <= size; at += kRecord)
        blocks = std::max<std::size_t>(blocks, ((data[at] | (data[at + 1] << 8)) % kMaxBlocks) + 1);
    std::vector<std::uint8_t> image(blocks * kBlock);
    for (std::size_t at = 0; at + 2 <= size; at += kRecord) {
        const std::size_t block = (data[at] | (data[at + 1] << 8)) % kMaxBlocks;
        std::memcpy(image.data() + block * kBlock, data + at + 2, std::min(kBlock, size - at - 2));
    }
    fs::udf::CVolumeReader reader(image.data(), image.size());
    try {
        reader.open();
        int entries = 0;
        std::uint64_t bytes = 0;
        reader.walk([&](const std::string&, const fs::udf::CVolumeReader::Entry& entry) {
            if (++entries > kMaxEntries)
                throw OutOfBudget{};
            if (entry.isDirectory)
                return;
            try {
                reader.readFile(entry, [&](const unsigned char*, std::size_t n) {
                    bytes += n;
                    if (bytes > kMaxBytes)
                        throw OutOfBudget{};
                });
            } catch (const fs::CException&) {
                // A damaged file does not stop the walk.
            }
        });
    } catch (const fs::CException&) {
    } catch (const OutOfBudget&) {
    }
    return 0;
}
