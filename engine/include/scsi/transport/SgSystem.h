// The system calls of the SG_IO provider, behind a seam so that tests can stand in for devices.
#pragma once

#include <string>

namespace scsi {

class ISgSystem {
public:
    virtual ~ISgSystem() = default;
    // As open(2), close(2) and ioctl(2): -1 with errno set on failure.
    virtual int Open(const std::string& path, int flags) = 0;
    virtual int Close(int fd) = 0;
    virtual int Ioctl(int fd, unsigned long request, void* argument) = 0;
};

// The real system calls.
ISgSystem& RealSgSystem();

}  // namespace scsi
