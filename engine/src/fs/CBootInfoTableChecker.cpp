// The El Torito boot information table: checking a boot image and patching the table into it.
#include "fs/CBootInfoTableChecker.h"

#include "fs/IsoDefinitions.h"
#include "fs/IsoRecords.h"
#include "vexa/EngineRoot.h"
#include "vexa/LastError.h"

#include <cstdlib>
#include <cstring>

namespace fs {

CBootInfoTableChecker::CBootInfoTableChecker(vexa::IVolumeContext* context)
    : m_context(vexa::CPtr<vexa::IVolumeContext>::retain(context)) {}

bool CBootInfoTableChecker::fail(std::int32_t code) {
    if (m_context && !m_context->isMuted(code))
        m_context->report(vexa::msg::CategoryBoot, vexa::msg::SeverityError, code, nullptr);
    vexa::setLastError(code);
    return false;
}

bool CBootInfoTableChecker::sumWords(vexa::IReadStream* stream, std::uint64_t byteCount, std::uint32_t& sum) {
    unsigned char chunk[2048];
    std::uint64_t done = 0;
    while (done < byteCount && !stream->isAtEnd() && !stream->hasFailed()) {
        const auto want = static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(m_chunkSize),
                                                                             byteCount - done));
        const std::uint32_t got = stream->read(chunk, want);
        if (got == 0)
            break;
        std::memset(chunk + got, 0, sizeof chunk - got);
        for (int i = 0; i < 512; ++i)
            sum += iso::get32LE(chunk + 4 * i);
        done += got;
    }
    return !stream->hasFailed();
}

bool CBootInfoTableChecker::check(vexa::IReadStream* image, std::int32_t flags) {
    if (!image)
        return false;
    if (!(flags & kValidate)) {
        if (image->getSize() < 64)
            return fail(msgcode::BootImageTooSmall);
        m_image = vexa::CPtr<vexa::IReadStream>::retain(image);
        m_imageLength = image->getSize();
        return true;
    }
    if (!image->rewind())
        return false;
    unsigned char header[64];
    if (!image->readExact(header, 64))
        return fail(msgcode::BootImageTooSmall);
    const std::uint32_t lengthField = iso::get32LE(header + 16);
    const std::uint32_t checksumField = iso::get32LE(header + 20);
    if (lengthField == kPlaceholderWord && checksumField == kPlaceholderWord && !(flags & kLengthFromStream))
        return fail(msgcode::BootTableUnfilled);
    const std::uint64_t length = (flags & kLengthFromStream) ? image->getSize() : lengthField;
    if (image->getSize() < length || length < 64)
        return fail(msgcode::BootTableInconsistent);
    bool allZero = true, allPlaceholder = true;
    for (int i = 24; i < 64; i += 4) {
        const std::uint32_t word = iso::get32LE(header + i);
        allZero = allZero && word == 0;
        allPlaceholder = allPlaceholder && word == kPlaceholderWord;
    }
    if (!allZero && !allPlaceholder)
        return fail(msgcode::BootTableInconsistent);
    std::uint32_t sum = 0;
    if (!sumWords(image, length - 64, sum) || !image->rewind())
        return false;
    if (sum != checksumField)
        return fail(msgcode::BootTableInconsistent);
    m_image = vexa::CPtr<vexa::IReadStream>::retain(image);
    m_imageLength = length;
    return true;
}

vexa::IReadStream* CBootInfoTableChecker::buildPatchedImage(unsigned char** descriptorBlockField,
                                                           unsigned char** imageBlockField) {
    if (!m_image)
        return nullptr;
    auto* header = static_cast<unsigned char*>(std::calloc(64, 1));
    if (!header)
        return nullptr;
    const std::uint64_t size = m_image->getSize();
    if (size < 64 || !m_image->rewind() || !m_image->readExact(header, 64)) {
        std::free(header);
        return nullptr;
    }
    iso::put32LE(header + 16, static_cast<std::uint32_t>(size));
    std::memset(header + 20, 0, 44);
    if (descriptorBlockField)
        *descriptorBlockField = header + 8;
    if (imageBlockField)
        *imageBlockField = header + 12;
    std::uint32_t sum = 0;
    if (!sumWords(m_image.get(), size - 64, sum)) {
        std::free(header);
        return nullptr;
    }
    iso::put32LE(header + 20, sum);

    auto manager = vexa::CPtr<vexa::IEngineManager>::adopt(vexa::globalEngineManager());
    if (!manager) {
        std::free(header);
        return nullptr;
    }
    auto head = vexa::CPtr<vexa::IReadStream>::adopt(manager->createOwnedMemoryStream(header, 64, &std::free, m_context.get()));
    if (!head) {
        std::free(header);
        return nullptr;
    }
    auto rest = vexa::CPtr<vexa::IReadStream>::adopt(manager->createSubStream(m_image.get(), 64, size - 64, m_context.get()));
    if (!rest)
        return nullptr;
    vexa::IReadStream* parts[2] = {head.get(), rest.get()};
    return manager->createConcatStream(parts, 2, m_context.get());
}

}  // namespace fs
