// Restores the items of an archive into a target folder. Nothing is ever written outside that folder:
// absolute names, "." and ".." components are refused, and no symbolic link (in the archive or
// already in the folder) is followed. Damage costs the items it touches; restoring goes on with the
// next part the format lets it reach.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crvarc {

struct RestoreProblem {
    std::string path;     // the item's path in the archive; empty for a problem of the archive itself
    int code;             // the archive library's error code
    std::string message;
};

struct RestoreResult {
    std::uint64_t itemsRestored = 0;
    std::uint64_t bytesRestored = 0;
    std::vector<RestoreProblem> problems;
    // Items whose files changed while they were archived (stored data shorter than announced).
    std::vector<std::string> changedItems;
};

class CArchiveRestorer {
public:
    // The part files in order, each beginning with the signature.
    CArchiveRestorer(std::vector<std::string> partFiles, std::string targetFolder);

    void setPassword(std::string password) { password_ = std::move(password); }

    // Throws crvarc::CError only when the archive cannot be opened at all (code 1 for a password
    // that opens no key record); everything else is reported in the result.
    RestoreResult restore();

private:
    std::vector<std::string> parts_;
    std::string target_;
    std::optional<std::string> password_;
};

}  // namespace crvarc
