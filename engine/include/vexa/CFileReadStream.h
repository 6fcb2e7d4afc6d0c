// A read stream over a file on disk; opens the file only while it is being read.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/EngineTime.h"
#include "vexa/IReadStream.h"

#include <string>

namespace vexa {

class CFileReadStream final : public CInterface_Impl<IReadStream, iid::ReadStream> {
public:
    // Private id answered with the object itself, so that a failure can name its file.
    static constexpr InterfaceId kPrivateId = -100;

    // A stream over the file's current size, with one reference; null (errno set) when the
    // file cannot be examined or is not a regular file.
    static CFileReadStream* open(const std::string& path);

    bool QueryInterface(InterfaceId id, void** out) override;
    std::uint32_t read(void* buffer, std::uint32_t length) override;
    std::uint32_t read2(void* buffer, std::uint32_t length) override { return read(buffer, length); }
    bool isAtEnd() override { return m_failed || m_position >= m_size; }
    bool hasFailed() override { return m_failed; }
    std::uint64_t getPosition() override { return m_position; }
    std::int64_t reserved1(std::int64_t) override { return 0; }
    bool readExact(void* buffer, std::uint32_t length) override;
    bool skip(std::uint64_t length) override;
    std::uint64_t getSize() override { return m_size; }
    bool rewind() override;
    std::int64_t reserved2(std::int64_t) override { return 0; }

    const std::string& path() const { return m_path; }
    // The file's modification time when it was opened, as an engine time value.
    const EngineTime& modified() const { return m_modified; }
    // The errno of the failure, 0 when none, ENODATA when the file ended early.
    int failureErrno() const { return m_errno; }
    // What went wrong, in words; empty when nothing did.
    std::string failureReason() const;

private:
    CFileReadStream(std::string path, std::uint64_t size, const EngineTime& modified);
    ~CFileReadStream() override;
    void closeFile();
    // False (and the stream failed) when the file no longer has the size it had when opened.
    bool sizeUnchanged();

    std::string m_path;
    std::uint64_t m_size;
    EngineTime m_modified;
    std::uint64_t m_position = 0;
    int m_fd = -1;
    int m_errno = 0;
    std::uint64_t m_changedSize = 0;
    bool m_failed = false;
};

}  // namespace vexa
