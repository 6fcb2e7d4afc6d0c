// A look over an MNG chunk stream before libmng plays it, so that a repeated sequence cannot keep libmng busy.
//
// libmng only hands control back when a frame with a delay is due. A LOOP or TERM that repeats a sequence showing
// no image (or images without any delay between them) is run through in one go, and with counts up to 2^31 that
// takes minutes. Such counts are lowered in place (the chunk's CRC renewed): a sequence showing nothing runs once,
// one showing images without a pause (or drawing what this look cannot be sure of) runs as often as a fixed
// amount of pixel work allows. Sequences that surely show an image with a delay keep their counts, so endless
// animations stay endless.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zimra::gui::format::mng {

// Pixel work allowed to one run of repetitions that never pauses: roughly a quarter of a second.
inline constexpr uint64_t kMaxUnpausedRepeatWork = uint64_t{1} << 26;

// Lowers the counts described above in the bytes of an MNG file (PNG and JNG files are left alone). Returns false
// for loops that libmng would close out of order (an ENDL that skips an inner open LOOP), which this look cannot
// bound: such files are refused.
bool boundMngRepetitions(uint8_t* bytes, size_t size);

}  // namespace zimra::gui::format::mng
