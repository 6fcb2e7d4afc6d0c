// The El Torito boot information table: when a boot image is patched and what the patch writes.
#include "IsoTestSupport.h"

#include "fs/CBootInfoTableChecker.h"
#include "fs/IsoRecords.h"
#include "vexa/LastError.h"

#include <gtest/gtest.h>

using namespace enginetest;
using fs::CBootInfoTableChecker;

namespace {

// A boot image whose table is consistent: zero reserved bytes and a checksum over bytes 64 on.
std::string consistentImage(std::size_t size) {
    std::string image(size, '\0');
    for (std::size_t i = 64; i < size; ++i)
        image[i] = static_cast<char>(i * 13 + 5);
    std::uint32_t sum = 0;
    for (std::size_t i = 64; i < size; i += 4) {
        unsigned char word[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; k < 4 && i + k < size; ++k)
            word[k] = static_cast<unsigned char>(image[i + k]);
        sum += fs::iso::get32LE(word);
    }
    fs::iso::put32LE(reinterpret_cast<unsigned char*>(&image[20]), sum);
    return image;
}

struct Check {
    const char* what;
    std::string image;
    std::int32_t flags;
    bool accepted;
    std::int32_t code;
};

TEST(BootInfoTable, AcceptsOrRefusesBootImages) {
    Engine engine(0);
    std::string reservedSet = consistentImage(2048);
    reservedSet[30] = 1;
    std::string placeholders = consistentImage(2048);
    for (int i = 8; i < 64; i += 4)
        fs::iso::put32LE(reinterpret_cast<unsigned char*>(&placeholders[i]), CBootInfoTableChecker::kPlaceholderWord);
    std::string unfilled = consistentImage(2048);
    fs::iso::put32LE(reinterpret_cast<unsigned char*>(&unfilled[16]), CBootInfoTableChecker::kPlaceholderWord);
    fs::iso::put32LE(reinterpret_cast<unsigned char*>(&unfilled[20]), CBootInfoTableChecker::kPlaceholderWord);
    std::string tooLong = consistentImage(2048);
    fs::iso::put32LE(reinterpret_cast<unsigned char*>(&tooLong[16]), 4096);

    const Check checks[] = {
        {"63 bytes without validation", std::string(63, 'x'), 0x1, false, -113},
        {"64 bytes without validation", std::string(64, 'x'), 0x1, true, 0},
        {"consistent table", consistentImage(2048), 0x3, true, 0},
        {"odd length sums a padded last word", consistentImage(2051), 0x3, true, 0},
        {"a reserved byte set", reservedSet, 0x3, false, -114},
        {"placeholders everywhere", placeholders, 0x3, false, -114},
        {"placeholders, checked without validation", placeholders, 0x1, true, 0},
        {"unfilled length and checksum", unfilled, 0x2, false, -115},
        {"a table longer than the image", tooLong, 0x2, false, -114},
        {"too short to hold a table", std::string(40, '\0'), 0x3, false, -113},
    };
    for (const Check& c : checks) {
        engine.context->clear();
        vexa::setLastError(0);
        CBootInfoTableChecker checker(engine.context.get());
        auto image = memoryStream(engine.manager.get(), c.image);
        EXPECT_EQ(checker.check(image.get(), c.flags), c.accepted) << c.what;
        EXPECT_EQ(vexa::lastError(), c.code) << c.what;
        if (c.code != 0) {
            ASSERT_EQ(engine.context->messages().size(), 1u) << c.what;
            EXPECT_EQ(engine.context->messages()[0].category, 34) << c.what;
        }
    }
}

TEST(BootInfoTable, PatchesLengthAndChecksumAndLeavesTheRestAlone) {
    Engine engine(0);
    const std::string original = consistentImage(2048);
    auto image = memoryStream(engine.manager.get(), original);
    CBootInfoTableChecker checker(engine.context.get());
    ASSERT_TRUE(checker.check(image.get(), 0x3));
    unsigned char* descriptorField = nullptr;
    unsigned char* imageField = nullptr;
    auto patched = vexa::CPtr<vexa::IReadStream>::adopt(checker.buildPatchedImage(&descriptorField, &imageField));
    ASSERT_TRUE(patched);
    fs::iso::put32LE(descriptorField, 16);
    fs::iso::put32LE(imageField, 258);
    const auto data = readAll(patched.get());
    ASSERT_EQ(data.size(), 2048u);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 8), original.substr(0, 8));
    EXPECT_EQ(std::string(data.begin() + 64, data.end()), original.substr(64));
    EXPECT_EQ(fs::iso::get32LE(&data[8]), 16u);
    EXPECT_EQ(fs::iso::get32LE(&data[12]), 258u);
    EXPECT_EQ(fs::iso::get32LE(&data[16]), 2048u);
    EXPECT_EQ(fs::iso::get32LE(&data[20]), fs::iso::get32LE(reinterpret_cast<const unsigned char*>(&original[20])));
}

}  // namespace
