// The exception tree: descriptions and messages composed from constructor arguments, URIs kept as copies,
// clones, and the UTF-8 message that what() hands out.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "zimra/CCastError.h"
#include "zimra/CEndOfEnumError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CInvalidVolumeIDError.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CParseError.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

std::string utf8(const String& text) {
    const String converted = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(converted->getData()),
                       static_cast<size_t>(converted->getByteLength()));
}

class Thing : public CObject {
public:
    String toString() const override { return String("the thing"); }
};

// Stands in for a URI: a text, and a clone that makes a separate object.
class FakeURI : public CObject {
public:
    explicit FakeURI(const char* text) : text(text) {}
    P<FakeURI> clone() const { return create<FakeURI>(text); }
    String toString() const override { return fromUTF8(text); }
    int32_t refs() const { return count; }
    const char* text;
};

}  // namespace

TEST(CError, NullTextsGetDefaultsButEmptyTextsStay) {
    struct Case {
        String message, description;
        const char* expectedMessage;
        const char* expectedDescription;
    };
    const Case cases[] = {
        {String(), String(), "Unspecified error", "Error"},
        {String(""), String(""), "", ""},
        {String(u"disk full"), String("Write error"), "disk full", "Write error"},
    };
    for (const Case& c : cases) {
        CError error(c.message, c.description);
        EXPECT_EQ(utf8(error.getMessage()), c.expectedMessage);
        EXPECT_EQ(utf8(error.getDescription()), c.expectedDescription);
        EXPECT_STREQ(error.what(), c.expectedMessage);
    }
}

TEST(CObjectError, DescribesTheObjectItsClassOrNothing) {
    const P<Thing> thing = create<Thing>();
    struct Case {
        const IBase* object;
        const std::type_info* type;
        String message;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, String(), "unknown object"},
        {nullptr, &typeid(Thing), String("before %OBJECTDESC% after %OBJECTDESC%"),
         "before object class: (anonymous namespace)::Thing after object class: (anonymous namespace)::Thing"},
        {thing.get(), nullptr, String(), "object: the thing"},
        {thing.get(), &typeid(int), String("<%OBJECTDESC%>"), "<object: the thing>"},
        {nullptr, nullptr, String("no placeholder"), "no placeholder"},
    };
    for (const Case& c : cases) {
        CObjectError error(c.object, c.type, c.message);
        EXPECT_EQ(utf8(error.getMessage()), c.expected);
        EXPECT_EQ(utf8(error.getDescription()), "Object error");
    }
}

TEST(CObjectError, SubclassesWriteTheirSentencesAndFallBackForEmptyNames) {
    const P<Thing> thing = create<Thing>();
    struct Case {
        CObjectError error;
        const char* expected;
    };
    const Case cases[] = {
        {CInvalidArgError(String(""), String()),
         "An invalid argument was passed to method 'unspecified method' of 'unknown object': unspecified argument"},
        {CInvalidArgError(String("count"), String("CList::resize"), thing.get()),
         "An invalid argument was passed to method 'CList::resize' of 'object: the thing': count"},
        {CMethodNotImplementedError(String("")), "Method not implemented (unknown object): unspecified method."},
        {CMethodNotImplementedError(String("seek"), nullptr, &typeid(Thing)),
         "Method not implemented (object class: (anonymous namespace)::Thing): seek."},
        {CInvalidObjectStateError(String("closed"), thing.get()),
         "The object is in an invalid state (object: the thing): closed."},
        {CEndOfEnumError(thing.get()),
         "The object is in an invalid state (object: the thing): end of enumeration already reached."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(c.error.getMessage()), c.expected);
        EXPECT_EQ(utf8(c.error.getDescription()), "Object error");
    }
}

TEST(CCastError, NamesBothTypesUnderItsOwnDescription) {
    const P<Thing> thing = create<Thing>();
    const CCastError error(thing.get(), typeid(IComparable));
    EXPECT_EQ(utf8(error.getMessage()),
              "Error casting a '(anonymous namespace)::Thing' object to 'zimra::IComparable'.");
    EXPECT_EQ(utf8(error.getDescription()), "Cast error");
    EXPECT_EQ(utf8(error.getObjectDescription()), "object: the thing");
}

TEST(CURIError, ReplacesTheURIPlaceholderAndKeepsACopy) {
    const P<FakeURI> uri = create<FakeURI>("file:///tmp/a%20b");

    const CURIError unknown(String("Cannot open %URI%."), nullptr);
    EXPECT_EQ(utf8(unknown.getMessage()), "Cannot open <uri unknown>.");
    EXPECT_EQ(utf8(unknown.getDescription()), "Error");
    EXPECT_EQ(unknown.getURI<FakeURI>(), nullptr);

    const CURIError known(String("Cannot open %URI% (%URI%)."), uri.get());
    EXPECT_EQ(utf8(known.getMessage()), "Cannot open file:///tmp/a%20b (file:///tmp/a%20b).");

    const CURIError unspecified(String(), uri.get());
    EXPECT_EQ(utf8(unspecified.getMessage()), "Unspecified error");
    const P<FakeURI> kept = unspecified.getURI<FakeURI>();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept.get(), uri.get());
    EXPECT_STREQ(kept->text, uri->text);
    EXPECT_EQ(uri->refs(), 1);  // the caller's URI is neither kept nor released

    const CFileError fileError(String("Cannot read %URI%."), uri.get());
    EXPECT_EQ(utf8(fileError.getDescription()), "FileError");
    EXPECT_EQ(utf8(fileError.getMessage()), "Cannot read file:///tmp/a%20b.");
}

TEST(CURIError, SubclassesComposeTheirOwnMessages) {
    const P<FakeURI> uri = create<FakeURI>("ftp://host/x");

    const CURITypeNotSupportedError notSupported(uri.get());
    EXPECT_EQ(utf8(notSupported.getMessage()), "This type of URI ('ftp://host/x') is not supported.");
    EXPECT_EQ(utf8(notSupported.getDescription()), "Error");
    ASSERT_NE(notSupported.getURI<FakeURI>(), nullptr);
    EXPECT_STREQ(notSupported.getURI<FakeURI>()->text, "ftp://host/x");
    EXPECT_EQ(utf8(CURITypeNotSupportedError(nullptr).getMessage()), "This type URI is not supported.");

    const CFileNotFoundError notFound(uri.get());
    EXPECT_EQ(utf8(notFound.getMessage()), "The file 'ftp://host/x' was not found.");
    EXPECT_EQ(utf8(notFound.getDescription()), "FileNotFoundError");
    EXPECT_NE(notFound.getURI<FakeURI>(), nullptr);
}

TEST(CError, VolumeAndParseErrorsComposeTheirTexts) {
    const CInvalidVolumeIDError volume(String("osfs:9"));
    EXPECT_EQ(utf8(volume.getMessage()), "Invalid volume id: osfs:9");
    EXPECT_EQ(utf8(volume.getDescription()), "Invalid Volume ID Error");

    EXPECT_EQ(utf8(CParseError(String()).getMessage()), "Unspecified error");
    const CParseError positioned(String("No valid month found"), 12);
    EXPECT_EQ(utf8(positioned.getMessage()), "No valid month found (12)");
    EXPECT_EQ(utf8(positioned.getDescription()), "Parse error");
}

TEST(CException, CloneIsAPlainExceptionWithTheSameTexts) {
    const CParseError error(String(u"bad digit"));
    const P<CException> clone = error.clone();
    EXPECT_EQ(typeid(*clone), typeid(CException));
    EXPECT_EQ(utf8(clone->getDescription()), "Parse error");
    EXPECT_EQ(utf8(clone->getMessage()), "bad digit");
    EXPECT_EQ(clone->getMessage().get(), error.getMessage().get());  // shared, not copied

    // toString is the object text, not the message.
    EXPECT_EQ(utf8(error.toString()), "zimra::CParseError object");
}

TEST(CException, ThrownByValueAndCaughtAsStandardException) {
    try {
        throw CInvalidObjectStateError(String("stopped"));
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "The object is in an invalid state (unknown object): stopped.");
        EXPECT_NE(dynamic_cast<const CObjectError*>(&error), nullptr);
    }
}

TEST(CException, WhatGivesUTF8FromAnyEncodingInOneBufferPerThread) {
    // Already UTF-8 and terminated: the string's own bytes.
    const CException utf8Message(fromUTF8("gr\xC3\xBC\xC3\x9F"), String(""));
    EXPECT_EQ(utf8Message.what(), reinterpret_cast<const char*>(utf8Message.getMessage()->getData()));

    struct Case {
        String message;
        const char* expected;
    };
    const Case cases[] = {
        {String(u"gr\u00FC\u00DF \U0001F600"), "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"},
        {fromCodePage("\xE4\x80"), "\xC3\xA4\xE2\x82\xAC"},  // code page 1252: a-umlaut, euro sign
        {fromLatin1("\xE4"), "\xC3\xA4"},
        {fromUTF32(U"\U0010FFFF"), "\xF4\x8F\xBF\xBF"},
        {fromUTF8("a\xFF" "b"), "ab"},  // invalid bytes are not handed out
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CException(c.message, String("")).what(), c.expected);

    const CException first(String(u"first"), String(""));
    const CException second(String(u"second"), String(""));
    const char* one = first.what();
    const char* two = second.what();
    EXPECT_EQ(one, two);  // the thread's buffer, reused
    EXPECT_STREQ(two, "second");

    const char* other = nullptr;
    std::thread([&] { other = first.what(); }).join();
    EXPECT_NE(other, two);
    EXPECT_STREQ(second.what(), "second");
}
