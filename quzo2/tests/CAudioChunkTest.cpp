// Audio chunks: their byte form and the shared block.
#include "quzo2/audio/CAudioChunk.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Quzo2TestSupport.h"
#include "zimra/CEndOfStreamError.h"

using namespace quzo2;
using quzo2test::dataStreamOf;
using quzo2test::serialized;

TEST(CAudioChunk, SerialisedFormIsTimestampThenBlock) {
    zimra::P<zimra::IMemoryBlock> block = zimra::create<zimra::CMemoryBlock>(4096);
    for (int32_t i = 0; i < 4096; ++i)
        block->getData()[i] = static_cast<uint8_t>(i * 7);
    auto chunk = zimra::create<audio::CAudioChunk>(1.5, block);
    EXPECT_EQ(chunk->getSize() / (2 * 2), 1024);  // 16-bit stereo frames
    const std::vector<uint8_t> bytes = serialized(*chunk);
    ASSERT_EQ(bytes.size(), 8u + 4u + 4096u);
    const std::vector<uint8_t> head = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x00, 0x10, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), head);
    EXPECT_EQ(std::memcmp(bytes.data() + 12, block->getData(), 4096), 0);

    auto copy = zimra::create<audio::CAudioChunk>(0.0, zimra::create<zimra::CMemoryBlock>(3));
    auto in = dataStreamOf(bytes);
    ASSERT_TRUE(copy->deserialize(*in));
    EXPECT_EQ(copy->getTimestamp(), 1.5);
    ASSERT_EQ(copy->getSize(), 4096);
    EXPECT_EQ(std::memcmp(copy->getData(), block->getData(), 4096), 0);
}

TEST(CAudioChunk, ShortFormFails) {
    std::vector<uint8_t> bytes = serialized(*quzo2test::chunkOf({1, 2, 3, 4}, 2.0));
    bytes.resize(bytes.size() - 1);
    auto copy = zimra::create<audio::CAudioChunk>(0.0, zimra::create<zimra::CMemoryBlock>(0));
    auto in = dataStreamOf(bytes);
    EXPECT_THROW(copy->deserialize(*in), zimra::CEndOfStreamError);
}

TEST(CAudioChunk, KeepsItsBlockAlive) {
    zimra::P<zimra::IMemoryBlock> block = zimra::create<zimra::CMemoryBlock>(8);
    zimra::IMemoryBlock* raw = block.get();
    auto chunk = zimra::create<audio::CAudioChunk>(0.0, block);
    block.reset();
    EXPECT_EQ(chunk->getMemoryBlock().get(), raw);
    EXPECT_EQ(chunk->getData(), raw->getData());
}
