// Key material that is overwritten with zeros before its memory is given back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace crvarc {

class CKeyBuffer {
public:
    CKeyBuffer() = default;
    explicit CKeyBuffer(std::size_t size) : bytes_(size) {}
    CKeyBuffer(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
    CKeyBuffer(const CKeyBuffer& other) = default;
    CKeyBuffer& operator=(const CKeyBuffer& other);
    CKeyBuffer(CKeyBuffer&& other) noexcept : bytes_(std::move(other.bytes_)) {}
    CKeyBuffer& operator=(CKeyBuffer&& other) noexcept;
    ~CKeyBuffer() { wipe(); }

    void resize(std::size_t size);
    void wipe();
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace crvarc
