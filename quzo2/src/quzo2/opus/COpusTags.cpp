// The comment header of an Ogg Opus stream.
#include "quzo2/opus/COpusTags.h"

#include <opus.h>

#include <vector>

#include "zimra/CDataOutStream.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace quzo2::opus {

namespace {

void opusTagsWriteText(zimra::IDataOutStream& out, const zimra::String& text) {
    const zimra::String utf8 = zimra::toUTF8Encoded(text);
    out.writeFully(utf8->getData(), utf8->getByteLength());
}

int32_t opusTagsByteLength(const zimra::String& text) {
    return zimra::toUTF8Encoded(text)->getByteLength();
}

}  // namespace

COpusTags::COpusTags(const zimra::String& vendorText)
    : vendor(vendorText->isEmpty() ? zimra::fromUTF8(opus_get_version_string()) : vendorText) {}

COpusTags::~COpusTags() = default;

void COpusTags::addTag(const zimra::String& key, const zimra::String& value) {
    tags[key] = value;
}

zimra::P<zimra::IMemoryBlock> COpusTags::getPacket() const {
    zimra::P<zimra::CMemoryIOStream> memory = zimra::create<zimra::CMemoryIOStream>();
    zimra::P<zimra::CDataOutStream> out = zimra::create<zimra::CDataOutStream>(memory);
    out->writeFully("OpusTags", 8);
    out->writeUInt32(static_cast<uint32_t>(opusTagsByteLength(vendor)));
    opusTagsWriteText(*out, vendor);
    out->writeUInt32(static_cast<uint32_t>(tags.size()));
    for (const auto& [key, value] : tags) {
        out->writeUInt32(static_cast<uint32_t>(opusTagsByteLength(key) + 1 + opusTagsByteLength(value)));
        opusTagsWriteText(*out, key);
        out->writeFully("=", 1);
        opusTagsWriteText(*out, value);
    }
    out->flush();
    const int64_t length = memory->getSize();
    const int64_t padded = (length + 767) / 255 * 255 - 1;
    const std::vector<uint8_t> zeros(static_cast<size_t>(padded - length), 0);
    if (!zeros.empty())
        out->writeFully(zeros.data(), static_cast<int32_t>(zeros.size()));
    out->flush();
    return memory->getMemoryBlock();
}

}  // namespace quzo2::opus
