// The framework's URI value: parsing, building from parts, escaping, resolving and relativising by RFC 2396.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Every part is computed once, when the URI is built or changed, and kept raw and decoded; getters only
// hand out the kept strings. No scheme has a meaning of its own: no case folding, no default ports. A
// Windows path is no URI here: "D:" reads as a scheme and backslashes are ordinary characters.
//
// Decoding never produces the character U+0000: "%00" (and any escaped sequence that would decode to it)
// stays escaped in the decoded parts, and a U+0000 in a parsed text is kept as "%00", so no part handed to
// the operating system can be cut short by it.
//
// Not synchronised: the mutators (assign, setQuery, resolve, makeRelativeTo) must not run while another
// thread uses the same object; share a clone instead.
class CURI : public CObject, public virtual IURI {
public:
    // The empty URI: every part absent, relative and hierarchical.
    CURI();
    CURI(const CURI& other);
    // The reference resolved against base.
    CURI(const IURI& base, const IURI& reference);
    explicit CURI(const IURI& other);
    // From unescaped parts (the null string means absent); what each part may not carry is escaped. A
    // path that does not begin with "/" gets one when there is a host. Throws CParseError when the port
    // text is not a number.
    CURI(const String& scheme, const String& path, const String& host, const String& portText,
         const String& userInfo, const String& query, const String& fragment);
    // Parses a URI text; never fails.
    explicit CURI(const String& text);
    ~CURI() override;

    CURI& operator=(const CURI& other);
    CURI& operator=(const IURI& other);
    // Takes every part of other.
    void assign(const IURI& other);
    // Sets the decoded query and its escaped raw form; the scheme-specific part keeps its old text.
    void setQuery(const String& query);

    String toString() const override;

    bool isEmpty() const override;
    bool isRelative() const override { return relative; }
    bool isHierarchical() const override { return hierarchical; }
    bool isFolderPath() const override;

    bool hasScheme() const override { return !scheme->isNull(); }
    bool isScheme(const String& other) const override;
    String getScheme() const override { return scheme; }
    String getSchemeSpecificPart() const override { return schemeSpecificPart; }
    String getRawSchemeSpecificPart() const override { return rawSchemeSpecificPart; }

    bool hasAuthority() const override { return !authority->isNull(); }
    String getAuthority() const override { return authority; }
    String getRawAuthority() const override { return rawAuthority; }
    bool hasUserInfo() const override { return !userInfo->isNull(); }
    String getUserInfo() const override { return userInfo; }
    String getRawUserInfo() const override { return rawUserInfo; }
    bool hasHost() const override { return !host->isNull(); }
    String getHost() const override { return host; }
    bool hasPort() const override { return !portText->isNull(); }
    String getPortText() const override { return portText; }
    int32_t getPort() const override { return port; }

    bool hasPath() const override { return !path->isNull(); }
    String getPath() const override { return path; }
    String getRawPath() const override { return rawPath; }
    bool hasFileName() const override { return !fileName->isNull(); }
    String getFileName() const override { return fileName; }
    String getRawFileName() const override { return rawFileName; }
    bool hasName() const override { return !name->isNull(); }
    String getName() const override { return name; }
    String getRawName() const override { return rawName; }
    bool isExtension(const String& other) const override;
    bool hasExtension() const override { return !extension->isNull(); }
    String getExtension() const override { return extension; }
    String getRawExtension() const override { return rawExtension; }
    bool hasParent() const override { return !parent->isNull(); }
    String getParent() const override { return parent; }
    String getRawParent() const override { return rawParent; }
    P<IURI> getParentURI() const override;
    P<IURI> getFolderURI() const override;

    bool hasQuery() const override { return !query->isNull(); }
    String getQuery() const override { return query; }
    String getRawQuery() const override { return rawQuery; }
    P<IEnum> getQueryParameterNames() const override;
    String getQueryParameter(const String& parameter) const override;

    bool hasFragment() const override { return !fragment->isNull(); }
    String getFragment() const override { return fragment; }
    String getRawFragment() const override { return rawFragment; }

    bool isRoot() const override;
    bool isParentRoot() const override;

    void resolve(const IURI& base) override;
    void makeRelativeTo(const IURI& base) override;

    P<IURI> clone() const override;
    String toEncodedString() const override;
    String toUTF8String() const override;
    bool equals(const IURI* other) const override;
    bool equals(const IURI& other) const override;

private:
    void parse(const String& text);
    // Host, user info, port text and port from the raw authority.
    void splitAuthority();
    // File name, name, extension and parent from the raw path.
    void splitPath();
    // The raw scheme-specific part from authority, path, query and fragment.
    void rebuildSchemeSpecificPart();
    // Every decoded part from its raw form.
    void decodeParts();

    String scheme;
    String rawSchemeSpecificPart;
    String schemeSpecificPart;
    String rawAuthority;
    String authority;
    String rawUserInfo;
    String userInfo;
    String host;
    String portText;
    int32_t port = -1;
    String rawPath;
    String path;
    String rawFileName;
    String fileName;
    String rawName;
    String name;
    String rawExtension;
    String extension;
    String rawParent;
    String parent;
    String rawQuery;
    String query;
    String rawFragment;
    String fragment;
    bool relative = true;
    bool hierarchical = true;
};

// A new URI parsed from text.
P<CURI> createURI(const String& text);

// Escapes every ASCII character that is neither unreserved nor in allowed (a zero-terminated set, may be
// null) as "%" and two upper-case hexadecimal digits. Characters outside ASCII stay as they are.
String escape(const String& text, const char16_t* allowed);
String escape(const String& text);
// The percent-escapes of the code point's UTF-8 bytes.
String escapeChar(uint32_t codePoint);
// Every character outside ASCII replaced by the percent-escapes of its UTF-8 bytes.
String escapeNonASCII(const String& text);
// Decodes the escapes of characters at or above minimum (0: all, 128: only those outside ASCII); escaped
// UTF-8 sequences become one character, bytes that are no valid UTF-8 the characters U+0080..U+00FF. An
// escape that would give U+0000 stays. The null string stays null.
String unescape(const String& text, int32_t minimum);

}  // namespace zimra
