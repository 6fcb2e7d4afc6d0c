// Helpers of the settings stores' saves: the file a save replaces, and the temporary files that saves killed
// half way left beside it.
#pragma once

#include <functional>
#include <string>

namespace zimra::detail {

// The file a save through `path` replaces: a link (and a link to a link) is followed to its target, also a
// target that does not exist yet, so that a settings file that is a link stays one.
std::string settingsFileBehind(const std::string& path);

// Removes the files beside `path` named "." + its file name + "." + a suffix that `ours` accepts, when they
// were last written more than ten minutes ago: saves take milliseconds, so such a file belongs to a save
// that never finished, never to one still running in another process.
void removeStaleTemporaries(const std::string& path, const std::function<bool(const std::string& suffix)>& ours);

}  // namespace zimra::detail
