// The path service of this platform: "file" URIs of POSIX paths and the environment in $NAME form.
#pragma once

#include <optional>
#include <string>

#include "zimra/CObject.h"
#include "zimra/CURI.h"
#include "zimra/IPathes.h"

namespace zimra::posix {

class CPathes : public CObject, public virtual IPathes {
public:
    // The longest text expandEnvironmentStrings and unexpandEnvironmentStrings hand back or take.
    static constexpr size_t kMaxExpandedLength = 32000;

    String uriToPath(const IURI& uri, bool allowNonFile) override;
    P<IURI> pathToURI(const String& path) override;
    bool isRelativePath(const String& path) override;
    String getPathSeparator() override;
    bool exists(const IURI& uri) override;
    bool checkFileName(const String& name, String& badCharacters) override;
    bool isInside(const IURI& uri, const IURI& folder) override;
    String expandEnvironmentStrings(const String& text) override;
    String unexpandEnvironmentStrings(const String& text) override;

    // The UTF-8 local path of a "file" URI of this machine or of a relative URI; nothing for every other
    // URI, for the empty URI and for a path that would carry a NUL.
    static std::optional<std::string> localPathOf(const IURI& uri);
    // The URI of a UTF-8 path, as pathToURI makes it.
    static P<CURI> uriOfPath(const std::string& path);
    // Whether the URI is one whose items this machine's own file operations reach ("file" scheme).
    static bool isLocal(const IURI& uri);

    static std::string expand(const std::string& text);
    static std::string unexpand(const std::string& text);
};

}  // namespace zimra::posix
