// Bounding the repetitions of an MNG file before libmng plays it.
#include "MngRepetitionBound.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace zimra::gui::format::mng {

namespace mngrepeat {

constexpr uint8_t kMngSignature[8] = {0x8A, 'M', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// What libmng spends on a chunk apart from pixels, in the same units as one pixel composed.
constexpr uint64_t kChunkWork = 1024;

constexpr uint32_t chunkType(const char (&name)[5]) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8) | static_cast<uint8_t>(name[3]);
}

uint32_t readBig32(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

void writeBig32(uint8_t* at, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<uint8_t>(value >> (24 - 8 * k));
}

uint64_t saturatedProduct(uint64_t a, uint64_t b) {
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

uint64_t saturatedSum(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

struct MngChunk {
    size_t at = 0;  // offset of the length field
    uint32_t length = 0;
    uint32_t type = 0;
    const uint8_t* data(const uint8_t* bytes) const { return bytes + at + 8; }
};

// A repeated sequence (the body of a LOOP, or what TERM repeats), or the whole file at the root.
struct MngSequence {
    size_t chunk = SIZE_MAX;  // index of the LOOP or TERM chunk; none for the root
    bool isTerm = false;
    uint8_t level = 0;
    uint32_t count = 1;
    uint32_t termDelay = 0;
    uint64_t shown = 0;     // images directly inside that are complete, so surely put on the canvas
    uint64_t mayShow = 0;   // chunks directly inside that may draw something, or may not
    uint64_t chunks = 0;
    bool hasFrame = false;
    std::vector<size_t> inner;
};

// What holds for the whole file and decides whether a repeated sequence pauses.
struct MngFileTraits {
    uint64_t area = 1;              // the largest picture the file declares
    bool zeroDelay = false;         // some frame may follow its predecessor without a pause
    bool groupedFraming = false;    // frames may end only at FRAM chunks
    bool hiddenObjects = false;     // some image may be defined without being shown
};

struct MngSequenceRun {
    bool shows = false;
    bool mayShow = false;
    bool hasFrame = false;
    bool pauses = false;
    uint64_t passWork = 0;  // one pass through the body, up to its first pause
    uint64_t runWork = 0;   // every pass run without a pause, as its parent sees it
};

class MngRepetitionScan {
public:
    MngRepetitionScan(uint8_t* bytes, size_t size) : bytes(bytes), size(size) {}

    bool run() {
        listChunks();
        readTraits();
        if (!buildSequences())
            return false;
        // Inner sequences come after the ones holding them, so walking backwards meets every body before the
        // sequence that repeats it.
        std::vector<MngSequenceRun> runs(sequences.size());
        for (size_t index = sequences.size(); index-- > 0;)
            runs[index] = bound(index, runs);
        return true;
    }

private:
    uint8_t* bytes;
    size_t size;
    std::vector<MngChunk> chunks;
    std::vector<MngSequence> sequences;
    MngFileTraits traits;
    bool imageOpen = false;
    bool imageHasData = false;

    void listChunks() {
        size_t at = sizeof(kMngSignature);
        while (at + 12 <= size) {
            MngChunk chunk;
            chunk.at = at;
            chunk.length = readBig32(bytes + at);
            chunk.type = readBig32(bytes + at + 4);
            // A chunk running past the end is libmng's to report.
            if (chunk.length > size - at - 12)
                break;
            chunks.push_back(chunk);
            if (chunk.type == chunkType("MEND"))
                break;
            at += 12 + static_cast<size_t>(chunk.length);
        }
    }

    void readTraits() {
        for (const MngChunk& chunk : chunks) {
            const uint8_t* data = chunk.data(bytes);
            if ((chunk.type == chunkType("MHDR") || chunk.type == chunkType("IHDR") ||
                 chunk.type == chunkType("JHDR")) &&
                chunk.length >= 8) {
                traits.area = std::max(traits.area, saturatedProduct(readBig32(data), readBig32(data + 4)));
            } else if (chunk.type == chunkType("DEFI") && chunk.length >= 3 && data[2] != 0) {
                traits.hiddenObjects = true;
            } else if (chunk.type == chunkType("FRAM") && chunk.length >= 1) {
                readFrame(data, chunk.length);
            }
        }
    }

    // FRAM: framing mode, an optional name ended by a zero byte, then four change flags and the values they
    // announce, the interframe delay first.
    void readFrame(const uint8_t* data, uint32_t length) {
        if (data[0] == 2 || data[0] == 4)
            traits.groupedFraming = true;
        const uint8_t* end = data + length;
        const uint8_t* separator = std::find(data + 1, end, uint8_t{0});
        if (separator == end)
            return;
        if (end - separator < 5) {
            traits.zeroDelay = true;  // damaged: assume the worst
            return;
        }
        if (separator[1] == 0)
            return;
        if (end - separator < 9 || readBig32(separator + 5) == 0)
            traits.zeroDelay = true;
    }

    // An image counts as shown once its IEND follows its header and some data: one cut short or without data
    // never becomes a frame. Images of hidden objects, and what SHOW, PAST, MAGN or delta images draw, depend
    // on objects this look does not follow, so they only may show something.
    void noteImageChunk(const MngChunk& chunk, MngSequence& current) {
        const uint32_t type = chunk.type;
        if (type == chunkType("IHDR") || type == chunkType("JHDR")) {
            imageOpen = true;
            imageHasData = false;
        } else if (type == chunkType("IDAT") || type == chunkType("JDAT") || type == chunkType("JDAA")) {
            imageHasData = imageHasData || imageOpen;
        } else if (type == chunkType("IEND")) {
            if (imageOpen && imageHasData && !traits.hiddenObjects)
                ++current.shown;
            else
                ++current.mayShow;
            imageOpen = imageHasData = false;
        } else if (type == chunkType("SHOW") || type == chunkType("PAST") || type == chunkType("MAGN") ||
                   type == chunkType("DHDR") || type == chunkType("BASI") || type == chunkType("CLON")) {
            ++current.mayShow;
        }
    }

    bool buildSequences() {
        sequences.assign(1, MngSequence{});
        std::vector<size_t> open{0};
        for (size_t index = 0; index < chunks.size(); ++index) {
            const MngChunk& chunk = chunks[index];
            const uint8_t* data = chunk.data(bytes);
            MngSequence& current = sequences[open.back()];
            ++current.chunks;
            noteImageChunk(chunk, current);
            if (chunk.type == chunkType("FRAM"))
                current.hasFrame = true;
            if (chunk.type == chunkType("LOOP") && chunk.length >= 5) {
                MngSequence loop;
                loop.chunk = index;
                loop.level = data[0];
                loop.count = readBig32(data + 1);
                open.push_back(addInner(open.back(), loop));
            } else if (chunk.type == chunkType("TERM") && chunk.length >= 10 && data[0] == 3) {
                // Action 3 repeats everything after TERM up to MEND.
                MngSequence term;
                term.chunk = index;
                term.isTerm = true;
                term.termDelay = readBig32(data + 2);
                term.count = readBig32(data + 6);
                open.push_back(addInner(open.back(), term));
            } else if (chunk.type == chunkType("ENDL") && chunk.length >= 1) {
                const uint8_t level = data[0];
                const auto matches = [&](size_t s) { return s != 0 && !sequences[s].isTerm && sequences[s].level == level; };
                if (matches(open.back())) {
                    open.pop_back();
                } else if (std::any_of(open.begin(), open.end(), matches)) {
                    // libmng would jump back over a LOOP still open inside: refused.
                    return false;
                }
                // An ENDL without any open LOOP of its level is libmng's error to report.
            }
        }
        return true;
    }

    size_t addInner(size_t parent, const MngSequence& sequence) {
        sequences.push_back(sequence);
        const size_t index = sequences.size() - 1;
        sequences[parent].inner.push_back(index);
        return index;
    }

    MngSequenceRun bound(size_t index, const std::vector<MngSequenceRun>& runs) {
        MngSequenceRun run;
        uint64_t work =
            saturatedSum(saturatedProduct(saturatedSum(sequences[index].shown, sequences[index].mayShow), traits.area),
                         saturatedProduct(sequences[index].chunks, kChunkWork));
        run.shows = sequences[index].shown > 0;
        run.mayShow = sequences[index].mayShow > 0;
        run.hasFrame = sequences[index].hasFrame;
        for (size_t inner : sequences[index].inner) {
            const MngSequenceRun& innerRun = runs[inner];
            // A LOOP counted 0 skips its body; TERM's sequence is played at least once.
            const bool played = sequences[inner].isTerm || sequences[inner].count > 0;
            if (played) {
                run.shows = run.shows || innerRun.shows;
                run.mayShow = run.mayShow || innerRun.mayShow;
                run.hasFrame = run.hasFrame || innerRun.hasFrame;
            }
            work = saturatedSum(work, innerRun.runWork);
        }
        run.passWork = work;
        run.runWork = work;
        if (index == 0)
            return run;
        MngSequence& sequence = sequences[index];
        if (sequence.isTerm)
            run.pauses = run.shows && (sequence.termDelay > 0 || !traits.zeroDelay);
        else
            run.pauses = run.shows && !traits.zeroDelay && (!traits.groupedFraming || run.hasFrame);
        if (run.pauses)
            return run;
        uint32_t allowed = 1;
        if (run.shows || run.mayShow)
            allowed = static_cast<uint32_t>(
                std::clamp<uint64_t>(kMaxUnpausedRepeatWork / std::max<uint64_t>(work, 1), 1, UINT32_MAX));
        if (sequence.count > allowed)
            lowerCount(sequence, allowed);
        run.runWork = saturatedProduct(work, sequence.count);
        return run;
    }

    // Writes the lower count (LOOP: the count and any minimum and maximum after it; TERM: its maximum) and
    // renews the chunk's CRC.
    void lowerCount(MngSequence& sequence, uint32_t count) {
        const MngChunk& chunk = chunks[sequence.chunk];
        uint8_t* data = bytes + chunk.at + 8;
        if (sequence.isTerm) {
            writeBig32(data + 6, count);
        } else {
            writeBig32(data + 1, count);
            for (size_t field : {6u, 10u})
                if (chunk.length >= field + 4 && readBig32(data + field) > count)
                    writeBig32(data + field, count);
        }
        sequence.count = count;
        const uLong crc = crc32(crc32(0, nullptr, 0), bytes + chunk.at + 4, 4 + chunk.length);
        writeBig32(data + chunk.length, static_cast<uint32_t>(crc));
    }
};

}  // namespace mngrepeat

bool boundMngRepetitions(uint8_t* bytes, size_t size) {
    using namespace mngrepeat;
    if (!bytes || size < sizeof(kMngSignature) || std::memcmp(bytes, kMngSignature, sizeof(kMngSignature)) != 0)
        return true;
    return MngRepetitionScan(bytes, size).run();
}

}  // namespace zimra::gui::format::mng
