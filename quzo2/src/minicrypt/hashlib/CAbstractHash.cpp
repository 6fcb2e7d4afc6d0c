// The text, file and hexadecimal operations of every hash.
#include "minicrypt/hashlib/CAbstractHash.h"

#include <string>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"
#include "zimra/CURI.h"
#include "zimra/IStreamManager.h"
#include "zimra/StringConversion.h"

namespace minicrypt::hashlib {

void CAbstractHash::updateFromString(const zimra::String& text) {
    // A text goes in as a stream of its UTF-8 bytes, so that every hash kind has one way in.
    const zimra::String utf8 = zimra::toUTF8Encoded(text);
    zimra::P<zimra::IMemoryBlock> bytes = zimra::create<zimra::CMemoryBlock>(utf8->getByteLength(), utf8->getData());
    updateFromStream(zimra::create<zimra::CMemoryIOStream>(bytes));
}

void CAbstractHash::updateFromFile(const zimra::String& uri) {
    const zimra::CURI target(uri);
    updateFromStream(zimra::CGlobalObjFactory::get<zimra::IStreamManager>()->createInStream(
        target, zimra::IStreamFactory::kShareRead));
}

zimra::String CAbstractHash::getDigestString() {
    static const char digits[] = "0123456789abcdef";
    const zimra::P<zimra::IMemoryBlock> digest = getDigest();
    std::string text;
    for (int32_t i = 0; i < digest->getSize(); ++i) {
        text += digits[digest->getData()[i] >> 4];
        text += digits[digest->getData()[i] & 15];
    }
    return zimra::fromUTF8(text);
}

}  // namespace minicrypt::hashlib
