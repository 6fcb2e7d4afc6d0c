// Turns plain user data into 2336-byte CD-XA mode 2 sector bodies: subheader, data, zeros.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IReadStream.h"

namespace fs {

class CXABaseReadStream : public vexa::CInterface_Impl<vexa::IReadStream, vexa::iid::ReadStream> {
public:
    static constexpr std::uint32_t kSectorSize = 2336;
    static constexpr std::uint32_t kSubheaderSize = 8;

    CXABaseReadStream(vexa::IReadStream* source, std::int32_t flags, std::int32_t fileNumber);

    bool QueryInterface(vexa::InterfaceId id, void** out) override;
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    std::uint32_t read2(void* buffer, std::uint32_t length) override { return read(buffer, length); }
    bool isAtEnd() override { return m_position == getSize() || hasFailed(); }
    bool hasFailed() override;
    std::uint64_t getPosition() override { return m_position; }
    std::int64_t reserved1(std::int64_t argument) override { return m_source->reserved1(argument); }
    bool readExact(void* buffer, std::uint32_t length) override;
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override;
    bool rewind() override;
    std::int64_t reserved2(std::int64_t argument) override { return m_source->reserved2(argument); }

    virtual std::uint64_t getSourceSize();
    virtual std::uint32_t readSubheader(unsigned char* buffer, std::uint32_t offset, std::uint32_t length);
    virtual std::uint32_t readZerosAfterData(unsigned char* buffer, std::uint32_t length);
    virtual std::uint32_t readZerosPastSource(unsigned char* buffer, std::uint32_t length);
    virtual std::uint32_t readUserData(unsigned char* buffer, std::uint32_t length);
    virtual std::uint32_t skipSubheader(std::uint32_t length);
    virtual std::uint32_t skipZerosAfterData(std::uint32_t length);
    virtual std::uint32_t skipZerosPastSource(std::uint32_t length);
    virtual bool skipUserData(std::uint32_t length);

    std::uint32_t userDataSize() const { return m_userDataSize; }

protected:
    ~CXABaseReadStream() override = default;

private:
    enum class Part { Subheader, ZerosAfterData, ZerosPastSource, UserData };
    // What lies at the current position and how many bytes of it follow.
    Part nextPart(std::uint64_t& available);

    vexa::CPtr<vexa::IReadStream> m_source;
    unsigned char m_subheader[8];
    std::int32_t m_flags;
    std::uint64_t m_position = 0;
    bool m_failed = false;
    std::uint32_t m_userDataSize;
};

class CXAReadStream final : public CXABaseReadStream {
public:
    // A new stream with one reference.
    static CXAReadStream* create(vexa::IReadStream* source, std::int32_t flags, std::int32_t fileNumber) {
        return new CXAReadStream(source, flags, fileNumber);
    }

private:
    using CXABaseReadStream::CXABaseReadStream;
};

}  // namespace fs
