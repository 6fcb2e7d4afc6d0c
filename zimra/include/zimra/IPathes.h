// The path service: URIs to local paths and back, and the small questions about local paths.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

// Local paths are POSIX paths in UTF-8 terms; a "file" URI with an empty host (or "localhost") names one.
// The null string and the empty string differ: uriToPath gives null for a URI it refuses and the empty
// string for the empty URI. Stateless: every operation may run on any thread.
class IPathes : public virtual IBase {
public:
    // The path of a "file" URI or of a relative URI (a relative path then). Another scheme, a "file" URI
    // of another host or one that would put a NUL into the path gives its text when allowNonFile, else
    // null. A folder URI keeps its trailing "/".
    virtual String uriToPath(const IURI& uri, bool allowNonFile) = 0;
    // An absolute path gives a "file" URI, anything else a relative URI with that path.
    virtual P<IURI> pathToURI(const String& path) = 0;
    // Not beginning with "/" (the empty path too).
    virtual bool isRelativePath(const String& path) = 0;
    // "/".
    virtual String getPathSeparator() = 0;
    // Whether something other than a folder exists at the URI's local path; false for URIs without one.
    virtual bool exists(const IURI& uri) = 0;
    // False when the name holds any of the characters " * / : < > ? \ |, which are appended to
    // badCharacters one by one (each after ", " when badCharacters is not empty); badCharacters stays
    // unchanged when the name is valid.
    virtual bool checkFileName(const String& name, String& badCharacters) = 0;
    // Whether uri lies in the folder URI folder (or, when folder is no folder URI, is the same item);
    // queries are ignored, schemes must match, relative URIs never lie inside anything.
    virtual bool isInside(const IURI& uri, const IURI& folder) = 0;
    // "$NAME", "${NAME}" and "%NAME%" replaced by the variable's value; a variable that is not set stays
    // as written. CError "error expanding environmental string" when the result would be too long.
    virtual String expandEnvironmentStrings(const String& text) = 0;
    // A leading path of one of the user's base folders (HOME and the XDG folders) written back as
    // "${NAME}". CError "error unexpanding environmental string" when the text is too long.
    virtual String unexpandEnvironmentStrings(const String& text) = 0;
};

// get<IPathes>(): a posix::CPathes.
template <>
P<IPathes>& createSingleton<IPathes>(P<IPathes>& out);

}  // namespace zimra
