// The framework's URI interface: the parts of a URI, raw (as written) and decoded, and the operations on them.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// CURI is the implementation; toString (IBase) gives the full text. An absent part is the null string,
// which differs from a present but empty part. Raw getters return the part as written in the text
// (escapes kept), the others the decoded part.
//
// Every operation but clone has a body that throws CMethodNotImplementedError, so that a stand-in that
// only has to name something (a test double keeping a text) need not implement the whole interface.
class IURI : public virtual IBase {
public:
    // True when scheme, user info, host, port, query and fragment are absent and the path is absent or
    // empty.
    virtual bool isEmpty() const { unsupported("isEmpty"); }
    // Without a scheme.
    virtual bool isRelative() const { unsupported("isRelative"); }
    // False only for an opaque URI: absolute, and the text after the scheme's ":" does not begin with "/".
    virtual bool isHierarchical() const { unsupported("isHierarchical"); }
    // The decoded path ends with "/".
    virtual bool isFolderPath() const { unsupported("isFolderPath"); }

    virtual bool hasScheme() const { unsupported("hasScheme"); }
    // Ignoring case; false without a scheme.
    virtual bool isScheme(const String& /*scheme*/) const { unsupported("isScheme"); }
    virtual String getScheme() const { unsupported("getScheme"); }
    virtual String getSchemeSpecificPart() const { unsupported("getSchemeSpecificPart"); }
    virtual String getRawSchemeSpecificPart() const { unsupported("getRawSchemeSpecificPart"); }

    virtual bool hasAuthority() const { unsupported("hasAuthority"); }
    virtual String getAuthority() const { unsupported("getAuthority"); }
    virtual String getRawAuthority() const { unsupported("getRawAuthority"); }
    virtual bool hasUserInfo() const { unsupported("hasUserInfo"); }
    virtual String getUserInfo() const { unsupported("getUserInfo"); }
    virtual String getRawUserInfo() const { unsupported("getRawUserInfo"); }
    // The host is never escaped, so it has one form only.
    virtual bool hasHost() const { unsupported("hasHost"); }
    virtual String getHost() const { unsupported("getHost"); }
    virtual bool hasPort() const { unsupported("hasPort"); }
    virtual String getPortText() const { unsupported("getPortText"); }
    // -1 without a port.
    virtual int32_t getPort() const { unsupported("getPort"); }

    virtual bool hasPath() const { unsupported("hasPath"); }
    virtual String getPath() const { unsupported("getPath"); }
    virtual String getRawPath() const { unsupported("getRawPath"); }
    // The last segment of a path that does not end with "/".
    virtual bool hasFileName() const { unsupported("hasFileName"); }
    virtual String getFileName() const { unsupported("getFileName"); }
    virtual String getRawFileName() const { unsupported("getRawFileName"); }
    // The last segment; of a folder path, without its trailing "/".
    virtual bool hasName() const { unsupported("hasName"); }
    virtual String getName() const { unsupported("getName"); }
    virtual String getRawName() const { unsupported("getRawName"); }
    // The extension includes its dot ('.mp3'), compared ignoring case; without an extension only the
    // empty text matches.
    virtual bool isExtension(const String& /*extension*/) const { unsupported("isExtension"); }
    virtual bool hasExtension() const { unsupported("hasExtension"); }
    virtual String getExtension() const { unsupported("getExtension"); }
    virtual String getRawExtension() const { unsupported("getRawExtension"); }
    // The path up to and including the "/" before the last segment.
    virtual bool hasParent() const { unsupported("hasParent"); }
    virtual String getParent() const { unsupported("getParent"); }
    virtual String getRawParent() const { unsupported("getRawParent"); }
    // The parent folder with this URI's scheme, authority, query and fragment; null without a parent.
    virtual P<IURI> getParentURI() const { unsupported("getParentURI"); }
    // A copy of a folder URI, else the parent URI; null when there is neither.
    virtual P<IURI> getFolderURI() const { unsupported("getFolderURI"); }

    virtual bool hasQuery() const { unsupported("hasQuery"); }
    virtual String getQuery() const { unsupported("getQuery"); }
    virtual String getRawQuery() const { unsupported("getRawQuery"); }
    // The names of the "&"-separated parameters of the decoded query, as Strings.
    virtual P<IEnum> getQueryParameterNames() const { unsupported("getQueryParameterNames"); }
    // The decoded value of the first parameter of that name (ignoring case); the null string when none.
    virtual String getQueryParameter(const String& /*name*/) const { unsupported("getQueryParameter"); }

    virtual bool hasFragment() const { unsupported("hasFragment"); }
    virtual String getFragment() const { unsupported("getFragment"); }
    virtual String getRawFragment() const { unsupported("getRawFragment"); }

    // The decoded path is exactly "/".
    virtual bool isRoot() const { unsupported("isRoot"); }
    // The decoded parent is exactly "/".
    virtual bool isParentRoot() const { unsupported("isParentRoot"); }

    // Makes this relative reference absolute against base; an absolute URI stays as it is.
    virtual void resolve(const IURI& /*base*/) { unsupported("resolve"); }
    // Makes this absolute URI a reference relative to the folder URI base, when they share scheme,
    // authority and at least the first path segment (or base is the root).
    virtual void makeRelativeTo(const IURI& /*base*/) { unsupported("makeRelativeTo"); }

    // A new, independent URI equal to this one.
    virtual P<IURI> clone() const = 0;

    // The text with every character outside ASCII written as the percent-escapes of its UTF-8 bytes.
    virtual String toEncodedString() const { unsupported("toEncodedString"); }
    // The text in a UTF-8 string.
    virtual String toUTF8String() const { unsupported("toUTF8String"); }

    // The full texts compared case-sensitively; false for null.
    virtual bool equals(const IURI* /*other*/) const { unsupported("equals"); }
    virtual bool equals(const IURI& /*other*/) const { unsupported("equals"); }

protected:
    // Throws CMethodNotImplementedError naming the operation and this object.
    [[noreturn]] void unsupported(const char* operation) const;
};

}  // namespace zimra
