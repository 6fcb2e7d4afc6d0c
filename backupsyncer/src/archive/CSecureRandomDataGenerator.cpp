// Random bytes from the operating system's cryptographically secure source.
#include "backupsyncerlib/archive/CSecureRandomDataGenerator.h"

#include "backupsyncerlib/archive/CError.h"

#include <cerrno>
#include <sys/random.h>

namespace crvarc {

void CSecureRandomDataGenerator::generate(void* buffer, std::size_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t got = ::getrandom(out, count, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw CError(errc::InitFailed, "CSecureRandomDataGenerator: no random data available.");
        }
        out += got;
        count -= static_cast<std::size_t>(got);
    }
}

}  // namespace crvarc
