// URIs: parsing into raw and decoded parts, building from parts, escaping, resolving and relativising.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "zimra/CArray.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CParseError.h"
#include "zimra/CURI.h"
#include "zimra/CURIError.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

const std::string kAbsent = "<absent>";

// Texts are written as UTF-8 in the tests; absent parts show as kAbsent.
String s(std::string_view utf8) { return fromUTF8(utf8.empty() ? "" : utf8.data(), static_cast<int32_t>(utf8.size())); }

std::string show(const String& text) {
    if (text->isNull())
        return kAbsent;
    const String bytes = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()), static_cast<size_t>(bytes->getByteLength()));
}

std::string show(const IURI& uri) { return show(uri.toString()); }

P<CURI> parse(std::string_view text) { return createURI(s(text)); }

std::string resolved(std::string_view reference, std::string_view base) {
    const P<CURI> uri = parse(reference);
    uri->resolve(*parse(base));
    return show(*uri);
}

std::string relativised(std::string_view target, std::string_view base) {
    const P<CURI> uri = parse(target);
    uri->makeRelativeTo(*parse(base));
    return show(*uri);
}

std::vector<std::string> namesOf(IEnum& names) {
    std::vector<std::string> out;
    while (names.hasMoreElements())
        out.push_back(show(String(dynamic_cast<IString*>(names.next().get()))));
    return out;
}

bool hasNul(const String& text) { return show(text).find('\0') != std::string::npos; }

}  // namespace

TEST(CURI, EmptyURIHasNoPartsAndEmptyText) {
    const CURI uri;
    EXPECT_TRUE(uri.isEmpty());
    EXPECT_TRUE(uri.isRelative());
    EXPECT_TRUE(uri.isHierarchical());
    EXPECT_EQ(uri.getPort(), -1);
    EXPECT_EQ(show(uri), "");
    EXPECT_EQ(show(uri.getRawSchemeSpecificPart()), kAbsent);
}

TEST(CURI, ParsesSchemeAuthorityPathQueryAndFragment) {
    const struct {
        std::string text;
        std::string scheme, rawAuthority, userInfo, host, portText;
        int32_t port;
        std::string rawPath, query, fragment;
        bool relative, hierarchical;
    } cases[] = {
        {"s://user@host:8080/p?q=1#f", "s", "user@host:8080", "user", "host", "8080", 8080, "/p", "q=1", "f", false, true},
        {"s://h:/p", "s", "h:", kAbsent, kAbsent, kAbsent, -1, "/p", kAbsent, kAbsent, false, true},
        {"s://h:8a/p", "s", "h:8a", kAbsent, kAbsent, kAbsent, -1, "/p", kAbsent, kAbsent, false, true},
        // A port an int32 cannot hold is no port rather than a wrapped one.
        {"s://h:4294967376/p", "s", "h:4294967376", kAbsent, kAbsent, kAbsent, -1, "/p", kAbsent, kAbsent, false, true},
        {"s://h:2147483647", "s", "h:2147483647", kAbsent, "h", "2147483647", 2147483647, kAbsent, kAbsent, kAbsent, false, true},
        {"s://[::1]/x", "s", "[::1]", kAbsent, "[::1]", kAbsent, -1, "/x", kAbsent, kAbsent, false, true},
        {"s://[::1]:81/x", "s", "[::1]:81", kAbsent, "[::1]", "81", 81, "/x", kAbsent, kAbsent, false, true},
        {"s://u:pw@h/", "s", "u:pw@h", "u:pw", "h", kAbsent, -1, "/", kAbsent, kAbsent, false, true},
        {"s:///p", "s", "", kAbsent, "", kAbsent, -1, "/p", kAbsent, kAbsent, false, true},
        {"s://h", "s", "h", kAbsent, "h", kAbsent, -1, kAbsent, kAbsent, kAbsent, false, true},
        {"x?#", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, -1, "x", "", "", true, true},
        {"x", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, -1, "x", kAbsent, kAbsent, true, true},
        {"?y", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, -1, kAbsent, "y", kAbsent, true, true},
        {"#", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, -1, kAbsent, kAbsent, "", true, true},
        {"//g", kAbsent, "g", kAbsent, "g", kAbsent, -1, kAbsent, kAbsent, kAbsent, true, true},
        // Opaque: everything after the scheme is the path, "?" and "#" included.
        {"urn:x:y?z#w", "urn", kAbsent, kAbsent, kAbsent, kAbsent, -1, "x:y?z#w", kAbsent, kAbsent, false, false},
        {"s:", "s", kAbsent, kAbsent, kAbsent, kAbsent, -1, "", kAbsent, kAbsent, false, false},
        {":x", "", kAbsent, kAbsent, kAbsent, kAbsent, -1, "x", kAbsent, kAbsent, false, false},
        // A Windows path is no URI: the drive letter reads as a scheme, backslashes separate nothing.
        {"D:\\dir\\file.txt", "D", kAbsent, kAbsent, kAbsent, kAbsent, -1, "\\dir\\file.txt", kAbsent, kAbsent, false, false},
        {"\\\\server\\share\\a.txt", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, -1, "\\\\server\\share\\a.txt", kAbsent, kAbsent, true, true},
        {"", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent, -1, kAbsent, kAbsent, kAbsent, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const P<CURI> uri = parse(c.text);
        EXPECT_EQ(show(uri->getScheme()), c.scheme);
        EXPECT_EQ(show(uri->getRawAuthority()), c.rawAuthority);
        EXPECT_EQ(show(uri->getUserInfo()), c.userInfo);
        EXPECT_EQ(show(uri->getHost()), c.host);
        EXPECT_EQ(show(uri->getPortText()), c.portText);
        EXPECT_EQ(uri->getPort(), c.port);
        EXPECT_EQ(show(uri->getRawPath()), c.rawPath);
        EXPECT_EQ(show(uri->getQuery()), c.query);
        EXPECT_EQ(show(uri->getFragment()), c.fragment);
        EXPECT_EQ(uri->isRelative(), c.relative);
        EXPECT_EQ(uri->isHierarchical(), c.hierarchical);
        EXPECT_EQ(show(*uri), c.text);  // the text comes back as written
    }
}

TEST(CURI, SplitsPathIntoFileNameNameExtensionAndParent) {
    const struct {
        std::string text, fileName, name, extension, parent;
        bool folder;
    } cases[] = {
        {"s://h/a/song.mp3", "song.mp3", "song.mp3", ".mp3", "/a/", false},
        {"archive.tar.gz", "archive.tar.gz", "archive.tar.gz", ".gz", kAbsent, false},
        {"/.profile", ".profile", ".profile", ".profile", "/", false},
        {"/a/b/", kAbsent, "b", kAbsent, "/a/", true},
        {"/", kAbsent, kAbsent, kAbsent, "/", true},
        {"abc/", kAbsent, kAbsent, kAbsent, kAbsent, true},
        {"D:\\dir\\file.txt", "\\dir\\file.txt", "\\dir\\file.txt", ".txt", kAbsent, false},
        // The parts are split on the raw path: an escaped dot starts no extension.
        {"s://h/a%20b/c%2Ed", "c.d", "c.d", kAbsent, "/a b/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const P<CURI> uri = parse(c.text);
        EXPECT_EQ(show(uri->getFileName()), c.fileName);
        EXPECT_EQ(show(uri->getName()), c.name);
        EXPECT_EQ(show(uri->getExtension()), c.extension);
        EXPECT_EQ(show(uri->getParent()), c.parent);
        EXPECT_EQ(uri->isFolderPath(), c.folder);
    }
    EXPECT_TRUE(parse("/")->isRoot());
    EXPECT_TRUE(parse("/a")->isParentRoot());
    EXPECT_FALSE(parse("/a/b")->isParentRoot());
}

TEST(CURI, DecodesOnlyNonASCIIEscapesIntoTheRawParts) {
    const P<CURI> uri = parse("a%2Fb%C3%A9");
    EXPECT_EQ(show(uri->getRawPath()), "a%2Fb\xC3\xA9");
    EXPECT_EQ(show(uri->getPath()), "a/b\xC3\xA9");
    // An incomplete UTF-8 sequence is read byte by byte as Latin-1.
    EXPECT_EQ(show(parse("caf%E9")->getRawPath()), "caf\xC3\xA9");
    EXPECT_EQ(show(parse("s://h/%F0%9F%98%80")->getPath()), "/\xF0\x9F\x98\x80");
    EXPECT_EQ(show(parse("s://h/%e2%82%ac")->getRawPath()), "/\xE2\x82\xAC");
    EXPECT_EQ(show(parse("s://h/x?a%3Db%26#%23")->getQuery()), "a=b&");
    EXPECT_EQ(show(parse("s://h/x?a%3Db%26#%23")->getFragment()), "#");
}

TEST(CURI, RemovesDotSegmentsFromTheDecodedPathOnly) {
    const P<CURI> uri = parse("s://h/a/./b/../c");
    EXPECT_EQ(show(uri->getRawPath()), "/a/./b/../c");
    EXPECT_EQ(show(uri->getPath()), "/a/c");
    EXPECT_EQ(show(*uri), "s://h/a/./b/../c");
    EXPECT_EQ(show(parse("/b/c/../../../g")->getPath()), "/../g");
    EXPECT_EQ(show(parse("s://h/a/%2E%2E/b")->getPath()), "/b");
}

// The Part's dot-segment removal, transcribed step by step, against the parser's one-pass form.
TEST(CURI, DotSegmentRemovalMatchesTheStepwiseDefinitionOnEveryShortPath) {
    const auto isSegment = [](const std::string& t, size_t at, size_t length) {
        return (at == 0 || t[at - 1] == '/') && (at + length == t.size() || t[at + length] == '/');
    };
    const auto stepwise = [&](std::string t) {
        for (;;) {
            size_t at = t.find('.');
            while (at != std::string::npos && !isSegment(t, at, 1))
                at = t.find('.', at + 1);
            if (at == std::string::npos)
                break;
            t.erase(at, at + 1 == t.size() ? 1 : 2);
        }
        size_t start = 0;
        for (;;) {
            size_t at = t.find("..", start);
            while (at != std::string::npos && !isSegment(t, at, 2))
                at = t.find("..", at + 1);
            if (at == std::string::npos)
                break;
            if (at == start || (at == start + 1 && t[start] == '/')) {
                start = at + 2;
                continue;
            }
            const size_t slash = at - 1;
            const size_t before = slash == 0 ? std::string::npos : t.rfind('/', slash - 1);
            const size_t from = before == std::string::npos || before < start ? start : before + 1;
            const size_t to = at + 2 < t.size() ? at + 3 : at + 2;
            t.erase(from, to - from);
        }
        return t;
    };
    std::vector<std::string> paths = {""};
    for (size_t begin = 0, length = 0; length < 8; ++length) {
        const size_t end = paths.size();
        for (size_t i = begin; i < end; ++i)
            for (const char c : {'a', '.', '/'})
                paths.push_back(paths[i] + c);
        begin = end;
    }
    for (const std::string& t : paths) {
        SCOPED_TRACE(t);
        EXPECT_EQ(show(parse("s://h/" + t)->getPath()), stepwise("/" + t));
        if (t.rfind("//", 0) != 0 && !t.empty()) {
            EXPECT_EQ(show(parse(t)->getPath()), stepwise(t));
        }
    }
}

TEST(CURI, ResolvesRFC2396ExamplesAgainstTheirBase) {
    const std::string base = "http://a/b/c/d;p?q";
    const struct {
        std::string reference, expected;
    } cases[] = {
        // Normal examples.
        {"g:h", "g:h"}, {"g", "http://a/b/c/g"}, {"./g", "http://a/b/c/g"}, {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"}, {"//g", "http://g"}, {"?y", "http://a/b/c/?y"}, {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"}, {"g#s", "http://a/b/c/g#s"}, {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"}, {"g;x", "http://a/b/c/g;x"}, {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {".", "http://a/b/c/"}, {"./", "http://a/b/c/"}, {"..", "http://a/b/"}, {"../", "http://a/b/"},
        {"../g", "http://a/b/g"}, {"../..", "http://a/"}, {"../../", "http://a/"}, {"../../g", "http://a/g"},
        // Abnormal examples.
        {"", "http://a/b/c/d;p?q"}, {"../../../g", "http://a/../g"}, {"../../../../g", "http://a/../../g"},
        {"/./g", "http://a/./g"}, {"/../g", "http://a/../g"}, {"g.", "http://a/b/c/g."}, {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."}, {"..g", "http://a/b/c/..g"}, {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"}, {"g/./h", "http://a/b/c/g/h"}, {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"}, {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"}, {"g?y/../x", "http://a/b/c/g?y/../x"},
        {"g#s/./x", "http://a/b/c/g#s/./x"}, {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},  // the strict reading: a scheme makes a reference absolute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(resolved(c.reference, base), c.expected);
        // Resolved URIs are absolute, and parsing their text gives the same text back.
        const P<CURI> uri = create<CURI>(*parse(base), *parse(c.reference));
        EXPECT_FALSE(uri->isRelative());
        EXPECT_EQ(show(*parse(show(*uri))), show(*uri));
    }
}

TEST(CURI, ResolutionKeepsThePartsConsistent) {
    const P<CURI> uri = parse("../g%20h?x=%41#f");
    uri->resolve(*parse("s://u@a:80/b/c/d"));
    EXPECT_EQ(show(uri->getHost()), "a");
    EXPECT_EQ(uri->getPort(), 80);
    EXPECT_EQ(show(uri->getUserInfo()), "u");
    EXPECT_EQ(show(uri->getPath()), "/b/g h");
    EXPECT_EQ(show(uri->getFileName()), "g h");
    EXPECT_EQ(show(uri->getParent()), "/b/");
    EXPECT_EQ(show(uri->getQuery()), "x=A");
    EXPECT_EQ(show(uri->getRawSchemeSpecificPart()), "//u@a:80/b/g%20h?x=%41#f");

    // A fragment alone takes the base with its own fragment, also in the scheme-specific part.
    const P<CURI> fragmentOnly = parse("#s");
    fragmentOnly->resolve(*parse("s://a/b#old"));
    EXPECT_EQ(show(*fragmentOnly), "s://a/b#s");
    EXPECT_EQ(show(fragmentOnly->getRawSchemeSpecificPart()), "//a/b#s");

    // An absolute URI stays as it is.
    EXPECT_EQ(resolved("t://x/y", "s://a/b/"), "t://x/y");
    // A relative base gives a relative result.
    EXPECT_EQ(resolved("g", "a/b"), "a/g");
    EXPECT_TRUE(create<CURI>(*parse("a/b"), *parse("g"))->isRelative());
}

TEST(CURI, ResolvingAPathAgainstAnAuthorityWithoutPathKeepsTheHost) {
    // Without the "/" the first segment would join the host: "s://ag".
    EXPECT_EQ(resolved("g", "s://a"), "s://a/g");
    EXPECT_EQ(resolved("../g/./h", "s://a"), "s://a/../g/h");
    EXPECT_EQ(resolved("?y", "s://a"), "s://a?y");
    EXPECT_EQ(resolved("g", "s:"), "s:g");
}

TEST(CURI, MakesURIsRelativeToAFolder) {
    const struct {
        std::string target, base, expected;
    } cases[] = {
        {"file:///a/b/c.txt", "file:///a/", "b/c.txt"},
        {"file:///a/b/c.txt", "file:///", "a/b/c.txt"},
        {"file:///a/b/c.txt", "file:///x/", "file:///a/b/c.txt"},
        {"file:///a/b/c.txt", "file:///a/d/e/", "../../b/c.txt"},
        {"file:///a/b/", "file:///a/", "b/"},
        {"file:///a/b/c.txt?q#f", "file:///a/", "b/c.txt?q#f"},
        {"file:///a/%20b.txt", "file:///a/", "%20b.txt"},
        {"other:///a/b", "file:///a/", "other:///a/b"},
        {"FILE:///a/b", "file:///a/", "FILE:///a/b"},
        {"b/c", "file:///a/", "b/c"},
        // Dropping the authority would name the file on the base's host.
        {"file://h1/a/b", "file://h2/a/", "file://h1/a/b"},
        {"file://h1/a/b", "file://h1/a/", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " against " + c.base);
        EXPECT_EQ(relativised(c.target, c.base), c.expected);
    }

    const P<CURI> uri = parse("file:///a/b/c.txt");
    const P<CURI> base = parse("file:///a/d/");
    uri->makeRelativeTo(*base);
    EXPECT_TRUE(uri->isRelative());
    EXPECT_FALSE(uri->hasScheme());
    EXPECT_FALSE(uri->hasAuthority());
    EXPECT_EQ(show(uri->getFileName()), "c.txt");
    EXPECT_EQ(show(uri->getRawSchemeSpecificPart()), "../b/c.txt");
    uri->resolve(*base);
    EXPECT_EQ(show(*uri), "file:///a/b/c.txt");
}

TEST(CURI, BuildsFromUnescapedParts) {
    const CURI uri(s("s"), s("a b%/x"), s("h"), s("81"), s("u s@r"), s("a=1&b=#"), s("f g"));
    EXPECT_EQ(show(uri.getRawPath()), "/a%20b%25/x");
    EXPECT_EQ(show(uri.getPath()), "/a b%/x");
    EXPECT_EQ(show(uri.getRawAuthority()), "u%20s%40r@h:81");
    EXPECT_EQ(uri.getPort(), 81);
    EXPECT_EQ(show(uri), "s://u%20s%40r@h:81/a%20b%25/x?a=1&b=%23#f%20g");
    EXPECT_EQ(show(uri.getRawSchemeSpecificPart()), "//u%20s%40r@h:81/a%20b%25/x?a=1&b=%23#f%20g");
    EXPECT_EQ(show(uri.getFileName()), "x");

    const CURI nothing{String(), String(), String(), String(), String(), String(), String()};
    EXPECT_EQ(show(nothing.getRawSchemeSpecificPart()), "");
    EXPECT_TRUE(nothing.isRelative());
    EXPECT_TRUE(nothing.isEmpty());

    EXPECT_EQ(show(CURI(s("s"), s("/a/./b/../c/"), String(), String(), String(), String(), String())), "s:/a/c/");
    // Under an authority a path always begins with "/", even without a host.
    EXPECT_EQ(show(CURI(s("s"), s("x"), String(), String(), s("u"), String(), String())), "s://u@/x");

    for (const char* bad : {"80x", "", "-", "99999999999", " 80"}) {
        SCOPED_TRACE(bad);
        try {
            CURI(s("s"), s("/"), s("h"), s(bad), String(), String(), String());
            ADD_FAILURE() << "no error";
        } catch (const CParseError& e) {
            EXPECT_EQ(show(e.getMessage()), "Error parsing integer.");
        }
    }
}

TEST(CURI, NeverDecodesTheNulCharacter) {
    // An escaped NUL stays escaped in every decoded part, so no path handed on is cut short.
    const P<CURI> uri = parse("s://u%00@h/a%00b/c.txt%00.exe?k=%00#%00");
    EXPECT_EQ(show(uri->getPath()), "/a%00b/c.txt%00.exe");
    EXPECT_EQ(show(uri->getExtension()), ".exe");
    EXPECT_EQ(show(uri->getUserInfo()), "u%00");
    EXPECT_EQ(show(uri->getQueryParameter(s("k"))), "%00");
    EXPECT_EQ(show(uri->getFragment()), "%00");
    // Overlong UTF-8 forms of NUL are read byte by byte, never as NUL.
    EXPECT_FALSE(hasNul(parse("/a%E0%80%80b%F0%80%80%80")->getPath()));
    // A second decoding of a query value cannot make one either.
    EXPECT_EQ(show(parse("?k=%2500")->getQueryParameter(s("k"))), "%00");

    // A NUL in the text itself is kept as its escape.
    const P<CURI> literal = parse(std::string_view("/etc/passwd\0.txt", 16));
    EXPECT_EQ(show(literal->getRawPath()), "/etc/passwd%00.txt");
    EXPECT_EQ(show(literal->getPath()), "/etc/passwd%00.txt");

    const CURI built(s("s"), s(std::string_view("/a\0b", 4)), String(), String(), String(), String(), String());
    EXPECT_EQ(show(built.getPath()), "/a%00b");
    CURI withQuery;
    withQuery.setQuery(s(std::string_view("x\0y", 3)));
    EXPECT_EQ(show(withQuery.getRawQuery()), "x%00y");
    EXPECT_FALSE(hasNul(withQuery.getQuery()));

    EXPECT_EQ(show(unescape(s("%00%41"), 0)), "%00A");
}

TEST(CURI, EscapesAndUnescapesText) {
    const struct {
        std::string text, allowed, escaped;
    } escapes[] = {
        {"a b%c", "", "a%20b%25c"},
        {"-_.!~*'()azAZ09", "", "-_.!~*'()azAZ09"},
        {"/?:@", "/:", "/%3F:%40"},
        {std::string("\x01\x7F", 2), "", "%01%7F"},
        {"\xC3\xA9\xE2\x82\xAC", "", "\xC3\xA9\xE2\x82\xAC"},  // outside ASCII nothing is escaped
    };
    for (const auto& c : escapes) {
        SCOPED_TRACE(c.text);
        const std::u16string allowed(c.allowed.begin(), c.allowed.end());
        EXPECT_EQ(show(escape(s(c.text), allowed.c_str())), c.escaped);
    }
    EXPECT_EQ(show(escape(s("a/b"))), "a%2Fb");
    EXPECT_EQ(show(escape(s("a/b"), nullptr)), "a%2Fb");

    const struct {
        std::string text;
        int32_t minimum;
        std::string expected;
    } unescapes[] = {
        {"%41%2f%C3%A9", 0, "A/\xC3\xA9"},
        {"%41%2f%C3%A9", 128, "%41%2f\xC3\xA9"},
        {"%", 0, "%"},
        {"%4", 0, "%4"},
        {"%zz%4g", 0, "%zz%4g"},
        {"%2541", 0, "%41"},               // an inserted "%" starts no new escape
        {"%C3", 0, "\xC3\x83"},            // a lead byte without its sequence
        {"%C3%28", 0, "\xC3\x83("},        // a sequence that is no UTF-8
        {"%ED%A0%80", 0, "\xC3\xAD\xC2\xA0\xC2\x80"},  // an encoded surrogate is no character
        {"%F0%9F%98%80", 0x10000, "\xF0\x9F\x98\x80"},
        {"%C3%A9", 0x100, "%C3%A9"},
    };
    for (const auto& c : unescapes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(show(unescape(s(c.text), c.minimum)), c.expected);
    }
    EXPECT_EQ(show(unescape(String(), 0)), kAbsent);

    EXPECT_EQ(show(escapeChar(0x41)), "%41");
    EXPECT_EQ(show(escapeChar(0xE9)), "%C3%A9");
    EXPECT_EQ(show(escapeChar(0x1F600)), "%F0%9F%98%80");
    EXPECT_EQ(show(escapeNonASCII(s("a \xC3\xA9\xF0\x9F\x98\x80"))), "a %C3%A9%F0%9F%98%80");
    EXPECT_EQ(show(parse("s://h/caf%C3%A9 x")->toEncodedString()), "s://h/caf%C3%A9 x");
    const String utf8 = parse("s:\xC3\xA9")->toUTF8String();
    EXPECT_EQ(show(utf8), "s:\xC3\xA9");
    EXPECT_EQ(utf8->getEncodingTag(), fromUTF8("a")->getEncodingTag());
}

TEST(CURI, ReadsQueryParameters) {
    EXPECT_EQ(show(parse("?id=5&x=1")->getQueryParameter(s("ID"))), "5");
    EXPECT_EQ(show(parse("?id=5&x=1")->getQueryParameter(s("x"))), "1");
    EXPECT_EQ(show(parse("?xid=5")->getQueryParameter(s("id"))), kAbsent);
    EXPECT_EQ(show(parse("?id&id=2")->getQueryParameter(s("id"))), "2");
    EXPECT_EQ(show(parse("?a=1&id=")->getQueryParameter(s("id"))), "");
    EXPECT_EQ(show(parse("x")->getQueryParameter(s("id"))), kAbsent);
    EXPECT_EQ(show(parse("?q=a%2526b")->getQueryParameter(s("q"))), "a&b");

    const struct {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"?a=1&b", {"a", "b"}},
        {"?a=1&&=2&", {"a", "", ""}},
        {"?", {}},
        {"x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(namesOf(*parse(c.text)->getQueryParameterNames()), c.names);
    }
}

TEST(CURI, ComparesSchemesAndExtensionsIgnoringCaseAndTextsExactly) {
    EXPECT_TRUE(parse("FILE:///x")->isScheme(s("file")));
    EXPECT_FALSE(parse("/x")->isScheme(s("")));
    EXPECT_TRUE(parse(":x")->isScheme(s("")));
    EXPECT_TRUE(parse("/music/song.mp3")->isExtension(s(".MP3")));
    EXPECT_FALSE(parse("/music/song.mp3")->isExtension(s("mp3")));
    EXPECT_FALSE(parse("/music/song.mp3")->isExtension(s("")));
    EXPECT_TRUE(parse("/music/song")->isExtension(s("")));
    EXPECT_TRUE(parse("/music/song")->isExtension(String()));
    EXPECT_TRUE(parse("/x.\xC3\x89T\xC3\x89")->isExtension(s(".\xC3\xA9t\xC3\xA9")));

    EXPECT_FALSE(parse("S://x")->equals(*parse("s://x")));
    EXPECT_FALSE(parse("a%41")->equals(*parse("aA")));
    EXPECT_TRUE(parse("s://x/%C3%A9")->equals(parse("s://x/\xC3\xA9").get()));
    EXPECT_FALSE(parse("s://x")->equals(static_cast<const IURI*>(nullptr)));
}

TEST(CURI, GivesParentAndFolderURIs) {
    const P<CURI> uri = parse("s://u@h:8/a%20b/c.txt?q#f");
    const P<IURI> parent = uri->getParentURI();
    ASSERT_TRUE(parent);
    EXPECT_EQ(show(*parent), "s://u@h:8/a%20b/?q#f");
    EXPECT_EQ(show(*uri->getFolderURI()), "s://u@h:8/a%20b/?q#f");

    const P<CURI> folder = parse("s://h/a/");
    const P<IURI> same = folder->getFolderURI();
    EXPECT_NE(same.get(), static_cast<IURI*>(folder.get()));
    EXPECT_EQ(show(*same), "s://h/a/");
    EXPECT_EQ(show(*folder->getParentURI()), "s://h/");

    EXPECT_FALSE(parse("file.txt")->getParentURI());
    EXPECT_FALSE(parse("file.txt")->getFolderURI());
    EXPECT_FALSE(parse("abc/")->getParentURI());
}

TEST(CURI, CopiesShareThePartsAndStayIndependent) {
    const P<CURI> original = parse("s://h/a/b.txt?q=1");
    const P<IURI> copy = original->clone();
    EXPECT_EQ(copy->getPath().get(), original->getPath().get());
    EXPECT_TRUE(copy->equals(*original));

    CURI assigned;
    assigned = *original;
    assigned.setQuery(s("x y&z=/"));
    EXPECT_EQ(show(assigned.getRawQuery()), "x%20y&z=/");
    EXPECT_EQ(show(assigned.getQuery()), "x y&z=/");
    EXPECT_EQ(show(original->getQuery()), "q=1");
    // The scheme-specific part keeps its old text.
    EXPECT_EQ(show(assigned.getRawSchemeSpecificPart()), "//h/a/b.txt?q=1");

    const CURI fromInterface(static_cast<const IURI&>(*original));
    EXPECT_EQ(show(fromInterface), "s://h/a/b.txt?q=1");
}

TEST(CURI, ErrorsKeepACopyOfTheirURI) {
    const P<CURI> uri = parse("file:///missing.txt");
    const CURIError error(String("Cannot open %URI%."), uri.get());
    EXPECT_EQ(show(error.getMessage()), "Cannot open file:///missing.txt.");
    ASSERT_TRUE(error.getURI());
    EXPECT_NE(error.getURI().get(), static_cast<IURI*>(uri.get()));
    EXPECT_EQ(show(error.getURI()->getPath()), "/missing.txt");
}

TEST(CURI, InterfaceOperationsAStandInLacksThrow) {
    class TextOnly : public CObject, public virtual IURI {
    public:
        P<IURI> clone() const override { return create<TextOnly>(); }
        String toString() const override { return String("x:y"); }
    };
    const P<IURI> standIn = create<TextOnly>();
    EXPECT_THROW(standIn->getPath(), CMethodNotImplementedError);
    EXPECT_THROW(create<CURI>(*standIn), CMethodNotImplementedError);
    EXPECT_FALSE(parse("x:z")->equals(*standIn));
    EXPECT_TRUE(parse("x:y")->equals(*standIn));
}
