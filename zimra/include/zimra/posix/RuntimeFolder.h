// The user's private runtime folder, where named mutexes and named pipes live.
#pragma once

#include <string>

namespace zimra::posix {

// $XDG_RUNTIME_DIR/kilnworks27, or /tmp/kilnworks27-<uid>/kilnworks27 without XDG_RUNTIME_DIR; made with
// mode 0700 where missing. CError "The runtime folder '...' is not private to this user." when the folder
// (or the fallback's base) is a link, no folder, another user's, or open to others: another user could
// otherwise hold our locks or stand in for our pipes.
std::string privateRuntimeFolder();

// The file name that stands for a name there: every byte outside [A-Za-z0-9._-] written as %XX, so that
// distinct names never share a file.
std::string runtimeFileName(const std::string& name);

}  // namespace zimra::posix
