// Checks a boot image for an El Torito boot information table and makes the patched image.
#pragma once

#include "vexa/CPtr.h"
#include "vexa/IReadStream.h"
#include "vexa/IVolumeContext.h"

namespace fs {

class CBootInfoTableChecker {
public:
    static constexpr std::int32_t kValidate = 0x2;
    static constexpr std::int32_t kLengthFromStream = 0x1;
    static constexpr std::uint32_t kPlaceholderWord = 0xDEADBEEF;

    explicit CBootInfoTableChecker(vexa::IVolumeContext* context);

    bool check(vexa::IReadStream* image, std::int32_t flags);
    // The patched image; the two pointers receive the table's fields for the primary descriptor's
    // block and the boot image's block, which the caller fills once the image is placed.
    vexa::IReadStream* buildPatchedImage(unsigned char** descriptorBlockField, unsigned char** imageBlockField);
    bool sumWords(vexa::IReadStream* stream, std::uint64_t byteCount, std::uint32_t& sum);

private:
    bool fail(std::int32_t code);

    vexa::CPtr<vexa::IVolumeContext> m_context;
    vexa::CPtr<vexa::IReadStream> m_image;
    std::uint64_t m_imageLength = 0;
    std::int32_t m_chunkSize = 2048;
};

}  // namespace fs
