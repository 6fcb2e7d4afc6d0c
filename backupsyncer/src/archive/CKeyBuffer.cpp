// Key material that is overwritten with zeros before its memory is given back.
#include "backupsyncerlib/archive/CKeyBuffer.h"

#include <openssl/crypto.h>

namespace crvarc {

CKeyBuffer& CKeyBuffer::operator=(const CKeyBuffer& other) {
    if (this != &other) {
        wipe();
        bytes_ = other.bytes_;
    }
    return *this;
}

CKeyBuffer& CKeyBuffer::operator=(CKeyBuffer&& other) noexcept {
    if (this != &other) {
        wipe();
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

void CKeyBuffer::resize(std::size_t size) {
    // A growing vector would move the old bytes and leave them behind unwiped.
    CKeyBuffer bigger(size);
    for (std::size_t i = 0; i < size && i < bytes_.size(); ++i)
        bigger.bytes_[i] = bytes_[i];
    *this = std::move(bigger);
}

void CKeyBuffer::wipe() {
    if (!bytes_.empty())
        OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

}  // namespace crvarc
