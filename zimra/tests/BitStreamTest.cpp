// The bit reader and writer in both bit orders, and the LZW decoder against a GIF-style encoder.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "zimra/CBitReader.h"
#include "zimra/CBitWriter.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CLzwDecoder.h"
#include "zimra/Create.h"

#include "StreamTestSupport.h"

using namespace zimra;
using streamtest::utf8;

namespace {

constexpr int32_t kMostSignificantFirst = 1;
constexpr int32_t kLeastSignificantFirst = 2;

// LSB-first code packing, written here independently of CBitWriter.
class CodePacker {
public:
    void put(uint32_t code, int width) {
        accumulator |= static_cast<uint64_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(accumulator));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    std::vector<uint8_t> finish() {
        if (bits > 0)
            bytes.push_back(static_cast<uint8_t>(accumulator));
        bits = 0;
        accumulator = 0;
        return bytes;
    }

private:
    std::vector<uint8_t> bytes;
    uint64_t accumulator = 0;
    int bits = 0;
};

// A GIF-style LZW encoder: literals of minCodeSize bits, a clear code first, widths up to maxBits. When the
// table is full it sends a clear code, or with `deferClear` goes on without new entries.
std::vector<uint8_t> lzwEncode(const std::vector<uint8_t>& symbols, int minCodeSize, int maxBits, bool deferClear) {
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    const uint32_t limit = 1u << maxBits;
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    uint32_t next = clear + 2;
    int width = minCodeSize + 1;
    CodePacker out;
    auto emit = [&](uint32_t code) {
        out.put(code, width);
        if (next >= (1u << width) && width < maxBits)
            ++width;
    };
    out.put(clear, width);
    if (symbols.empty()) {
        out.put(end, width);
        return out.finish();
    }
    uint32_t current = symbols[0];
    for (size_t i = 1; i < symbols.size(); ++i) {
        const auto key = std::make_pair(current, symbols[i]);
        if (auto found = table.find(key); found != table.end()) {
            current = found->second;
            continue;
        }
        emit(current);
        if (next < limit) {
            table[key] = next++;
        } else if (!deferClear) {
            out.put(clear, width);
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        }
        current = symbols[i];
    }
    emit(current);
    out.put(end, width);
    return out.finish();
}

std::vector<uint8_t> lzwDecode(const std::vector<uint8_t>& compressed, int32_t largestLiteral, size_t pieceSize) {
    CLzwDecoder decoder(12, largestLiteral, 0, 8);  // a byte per symbol, whatever the literal width
    P<CBitWriter> writer = create<CBitWriter>(kLeastSignificantFirst, 8192);
    decoder.setWriter(writer);
    // Fed in pieces as a reader of a file would: unconsumed bytes move to the front of the buffer.
    std::vector<uint8_t> buffer;
    int64_t bitOffset = 0;
    int64_t symbols = 0;
    for (size_t at = 0; at < compressed.size(); at += pieceSize) {
        const size_t take = std::min(pieceSize, compressed.size() - at);
        buffer.insert(buffer.end(), compressed.begin() + static_cast<ptrdiff_t>(at),
                      compressed.begin() + static_cast<ptrdiff_t>(at + take));
        decoder.getReader().reset(buffer.data(), static_cast<int32_t>(buffer.size()), 2, bitOffset);
        symbols += decoder.decode(static_cast<int32_t>(buffer.size()));
        EXPECT_LE(decoder.getCodeBits(), 12);
        const int64_t consumed = decoder.getReader().getBitPosition();
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(consumed / 8));
        bitOffset = consumed % 8;
    }
    EXPECT_EQ(writer->getByteCount(), symbols);
    return std::vector<uint8_t>(writer->getData(), writer->getData() + writer->getByteCount());
}

}  // namespace

TEST(CBitReader, ReadsFieldsInBothOrders) {
    const uint8_t bytes[] = {0xB4, 0x0F};
    CBitReader msb(bytes, 2, kMostSignificantFirst);
    EXPECT_EQ(msb.readBits(3), 5u);
    EXPECT_EQ(msb.readBits(7), 0x50u);
    EXPECT_EQ(msb.getBitPosition(), 10);
    EXPECT_EQ(msb.readBits(6), 0x0Fu);

    CBitReader lsb(bytes, 2, kLeastSignificantFirst);
    EXPECT_EQ(lsb.readBits(3), 4u);
    EXPECT_EQ(lsb.readBits(5), 0x16u);
    EXPECT_EQ(lsb.readBits(8), 0x0Fu);

    const uint8_t four[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(CBitReader(four, 5, kLeastSignificantFirst, 4).readBits(32), 0xA7856341u);
    EXPECT_EQ(CBitReader(four, 5, kMostSignificantFirst, 4).readBits(32), 0x23456789u);
}

TEST(CBitReader, StartsAnywhereAndStopsAtTheEnd) {
    const uint8_t bytes[] = {0xFF, 0xA5};
    CBitReader reader(bytes, 2, kMostSignificantFirst, 12);
    EXPECT_EQ(reader.getBitPosition(), 12);
    EXPECT_EQ(reader.readBits(0), 0u);
    EXPECT_EQ(reader.getBitPosition(), 12);
    EXPECT_THROW(reader.readBits(5), CEndOfStreamError);
    EXPECT_EQ(reader.getBitPosition(), 12);  // nothing consumed
    EXPECT_EQ(reader.readBits(4), 0x5u);
    EXPECT_THROW(reader.readBits(1), CEndOfStreamError);
    EXPECT_THROW(reader.readBits(33), CInvalidArgError);

    CBitReader beyond(bytes, 2, kLeastSignificantFirst, 100);
    EXPECT_THROW(beyond.readBits(1), CEndOfStreamError);
    CBitReader empty(nullptr, 0, kLeastSignificantFirst);
    EXPECT_THROW(empty.readBits(1), CEndOfStreamError);
}

TEST(CBitWriter, WritesFieldsInBothOrders) {
    P<CBitWriter> lsb = create<CBitWriter>(kLeastSignificantFirst, 16);
    lsb->writeBits(4, 3);
    lsb->writeBits(0x16, 5);
    ASSERT_EQ(lsb->getByteCount(), 1);
    EXPECT_EQ(lsb->getData()[0], 0xB4);

    P<CBitWriter> msb = create<CBitWriter>(kMostSignificantFirst, 16);
    msb->writeBits(5, 3);
    msb->writeBits(0x14, 5);
    msb->writeBits(1, 1);
    ASSERT_EQ(msb->getByteCount(), 2);
    EXPECT_EQ(msb->getData()[0], 0xB4);
    EXPECT_EQ(msb->getData()[1], 0x80);
}

TEST(CBitWriter, ReaderReadsBackWhatTheWriterWrote) {
    std::mt19937 random(7);
    // A tiny growth step (many regrowths, a field seldom has room behind it) and a roomy one.
    for (const auto& [order, step] : {std::pair{kMostSignificantFirst, 3}, std::pair{kLeastSignificantFirst, 3},
                                      std::pair{kMostSignificantFirst, 4096}, std::pair{kLeastSignificantFirst, 4096}}) {
        P<CBitWriter> writer = create<CBitWriter>(order, step);
        std::vector<std::pair<uint32_t, int32_t>> fields;
        for (int i = 0; i < 2000; ++i) {
            const int32_t width = static_cast<int32_t>(random() % 32) + 1;
            const uint32_t value = static_cast<uint32_t>(random()) & (width == 32 ? ~0u : (1u << width) - 1);
            fields.emplace_back(value, width);
            writer->writeBits(value, width);
        }
        writer->writeBits(0x123456789ABCDEFULL, 64);
        CBitReader reader(writer->getData(), writer->getByteCount(), order);
        for (const auto& [value, width] : fields)
            ASSERT_EQ(reader.readBits(width), value) << order;
        if (order == kMostSignificantFirst) {
            EXPECT_EQ(reader.readBits(32), 0x01234567u);
            EXPECT_EQ(reader.readBits(32), 0x89ABCDEFu);
        } else {
            EXPECT_EQ(reader.readBits(32), 0x89ABCDEFu);
            EXPECT_EQ(reader.readBits(32), 0x01234567u);
        }
    }
    P<CBitWriter> nine = create<CBitWriter>(kLeastSignificantFirst, 8);
    nine->writeBits(0x1FF, 9);
    EXPECT_EQ(nine->getByteCount(), 2);
    EXPECT_THROW(nine->writeBits(0, 65), CInvalidArgError);
    EXPECT_THROW(create<CBitWriter>(kLeastSignificantFirst, 0), CInvalidArgError);
}

TEST(CBitWriter, WritesReversedListsAsSingleFieldsWould) {
    std::mt19937 random(5);
    for (int32_t order : {kMostSignificantFirst, kLeastSignificantFirst})
        for (int32_t step : {3, 4096})
            for (int32_t width : {1, 3, 7, 8, 9, 12, 31, 32, 40}) {
                P<CBitWriter> listed = create<CBitWriter>(order, step);
                P<CBitWriter> single = create<CBitWriter>(order, step);
                for (int round = 0; round < 60; ++round) {
                    std::vector<uint32_t> symbols(random() % 40);
                    for (uint32_t& symbol : symbols)
                        symbol = static_cast<uint32_t>(random());  // bits above the width are dropped
                    listed->writeReversed(symbols.data(), static_cast<int32_t>(symbols.size()), width);
                    for (size_t i = symbols.size(); i-- > 0;)
                        single->writeBits(symbols[i], width);
                }
                ASSERT_EQ(listed->getByteCount(), single->getByteCount()) << order << " " << step << " " << width;
                EXPECT_EQ(std::vector<uint8_t>(listed->getData(), listed->getData() + listed->getByteCount()),
                          std::vector<uint8_t>(single->getData(), single->getData() + single->getByteCount()))
                    << order << " " << step << " " << width;
            }
}

TEST(CLzwDecoder, DecodesWhatAGifStyleEncoderWrote) {
    std::mt19937 random(11);
    struct Case {
        const char* name;
        int minCodeSize;
        size_t length;
        int alphabet;  // symbols drawn from 0 .. alphabet - 1, in runs
        bool deferClear;
    };
    const Case cases[] = {
        {"empty", 8, 0, 256, false},
        {"one symbol", 8, 1, 256, false},
        {"runs of one byte", 8, 5000, 1, false},
        {"text-like, table refills", 8, 200000, 16, false},
        {"random bytes", 8, 60000, 256, false},
        {"full table, no clear", 8, 200000, 8, true},
        {"two-bit pixels", 2, 50000, 4, false},
        {"four-bit pixels, no clear", 4, 80000, 16, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> symbols;
        while (symbols.size() < c.length) {
            const uint8_t symbol = static_cast<uint8_t>(random() % static_cast<unsigned>(c.alphabet));
            for (size_t run = random() % 5 + 1; run > 0 && symbols.size() < c.length; --run)
                symbols.push_back(symbol);
        }
        const std::vector<uint8_t> compressed = lzwEncode(symbols, c.minCodeSize, 12, c.deferClear);
        const int32_t largestLiteral = (1 << c.minCodeSize) - 1;
        for (size_t piece : {compressed.size() + 1, size_t{255}, size_t{1}}) {
            if (piece == 1 && c.length > 60000)
                continue;
            EXPECT_EQ(lzwDecode(compressed, largestLiteral, piece), symbols) << c.name << ", pieces of " << piece;
        }
    }
}

TEST(CLzwDecoder, CodeOfTheEntryBeingDefinedRepeatsThePreviousString) {
    CodePacker packer;
    packer.put(256, 9);  // clear
    packer.put('A', 9);
    packer.put(258, 9);  // the entry that this very code defines: "A" + "A"
    packer.put(257, 9);  // end
    const std::vector<uint8_t> compressed = packer.finish();
    EXPECT_EQ(lzwDecode(compressed, 255, compressed.size()), (std::vector<uint8_t>{'A', 'A', 'A'}));
}

TEST(CLzwDecoder, WidthGrowsAtTheTableSizeAndStopsAtTheMaximum) {
    CLzwDecoder decoder(10, 255);
    EXPECT_EQ(decoder.getCodeBits(), 9);
    decoder.setWriter(create<CBitWriter>(kLeastSignificantFirst, 64));
    // Literals only: each code after the first defines one entry. Entry 511 is defined by the code that
    // brings the count of entries to 512, after which codes are 10 bits wide; at 1024 the table is full.
    CodePacker packer;
    int width = 9;
    int defined = 258;
    packer.put(256, width);
    for (int i = 0; i < 900; ++i) {
        packer.put(static_cast<uint32_t>(i % 256), width);
        if (i > 0 && defined < 1024)
            ++defined;
        if (defined > (1 << width) - 1 && width < 10)
            ++width;
    }
    packer.put(257, width);
    const std::vector<uint8_t> compressed = packer.finish();
    decoder.getReader().reset(compressed.data(), static_cast<int32_t>(compressed.size()), 2, 0);
    EXPECT_EQ(decoder.decode(static_cast<int32_t>(compressed.size())), 900);
    EXPECT_EQ(decoder.getCodeBits(), 10);
}

TEST(CLzwDecoder, CraftedCodesFailAsCorruptedData) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, int>> codes;
    };
    const Case cases[] = {
        {"code beyond the next entry", {{256, 9}, {'A', 9}, {300, 9}}},
        {"entry being defined right after a clear", {{256, 9}, {258, 9}}},
        {"entry being defined as the first code", {{258, 9}}},
    };
    for (const Case& c : cases) {
        CodePacker packer;
        for (const auto& [code, width] : c.codes)
            packer.put(code, width);
        const std::vector<uint8_t> compressed = packer.finish();
        CLzwDecoder decoder(12, 255);
        decoder.setWriter(create<CBitWriter>(kLeastSignificantFirst, 64));
        decoder.getReader().reset(compressed.data(), static_cast<int32_t>(compressed.size()), 2, 0);
        try {
            decoder.decode(static_cast<int32_t>(compressed.size()));
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const CFileCorruptedError& error) {
            EXPECT_EQ(utf8(error.getMessage()), "The file is corrupted.") << c.name;
        }
    }

    // Garbage never reads outside the table: it decodes, or fails as corrupted data.
    std::mt19937 random(3);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> garbage(static_cast<size_t>(random() % 64 + 1));
        for (uint8_t& b : garbage)
            b = static_cast<uint8_t>(random());
        CLzwDecoder decoder(12, round % 2 ? 255 : 3);
        decoder.setWriter(create<CBitWriter>(kLeastSignificantFirst, 64));
        decoder.getReader().reset(garbage.data(), static_cast<int32_t>(garbage.size()), 2, 0);
        try {
            decoder.decode(static_cast<int32_t>(garbage.size()));
        } catch (const CFileCorruptedError&) {
        }
    }
}

TEST(CLzwDecoder, RefusesParametersItCannotDecode) {
    EXPECT_THROW(CLzwDecoder(0, 255), CInvalidArgError);
    EXPECT_THROW(CLzwDecoder(17, 255), CInvalidArgError);
    EXPECT_THROW(CLzwDecoder(8, 255), CInvalidArgError);  // no room for clear and end codes
    EXPECT_THROW(CLzwDecoder(12, -1), CInvalidArgError);
    EXPECT_THROW(CLzwDecoder(12, 255, 13), CInvalidArgError);
    EXPECT_THROW(CLzwDecoder(12, 255, 0, 65), CInvalidArgError);
    EXPECT_EQ(CLzwDecoder(12, 3).getCodeBits(), 3);
    EXPECT_EQ(CLzwDecoder(12, 255).getCodeBits(), 9);
    CLzwDecoder withoutWriter(12, 255);
    EXPECT_THROW(withoutWriter.decode(0), CInvalidObjectStateError);
}
