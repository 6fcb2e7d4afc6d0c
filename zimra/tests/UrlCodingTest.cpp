// URL percent-coding: the encoders' byte forms and the decoder's handling of broken escapes.
#include <gtest/gtest.h>

#include <string>

#include "StreamTestSupport.h"
#include "zimra/StringConversion.h"
#include "zimra/UrlCoding.h"

using namespace zimra;
using streamtest::utf8;

namespace {

String u8text(const char* text) { return fromUTF8(std::string_view(text)); }

TEST(UrlCoding, EncodesEveryByteOutsideTheUnreservedSet) {
    const struct {
        const char* text;
        const char* encoded;
        const char* form;
    } cases[] = {
        {"a b", "a%20b", "a+b"},
        {"x&y=z", "x%26y%3Dz", "x%26y%3Dz"},
        {"\xC3\xBC", "%C3%BC", "%C3%BC"},
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._~"},
        {"100%+/", "100%25%2B%2F", "100%25%2B%2F"},
        {"\xE2\x82\xAC", "%E2%82%AC", "%E2%82%AC"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(urlEncode(u8text(c.text))), c.encoded) << c.text;
        EXPECT_EQ(utf8(urlEncodeForm(u8text(c.text))), c.form) << c.text;
    }
}

TEST(UrlCoding, DecodesEscapesAndKeepsWhatIsNoEscape) {
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"%41%62", "Ab"},
        {"%4a%4A", "JJ"},
        {"a+b", "a+b"},
        {"tail%", "tail"},
        {"tail%4", "tail"},
        {"%zz%41", "%zzA"},
        {"%4g", "%4g"},
        {"100%", "100"},
        {"%C3%BC", "\xC3\xBC"},
        // Characters outside ASCII in the input pass through as themselves.
        {"\xE2\x82\xAC%20\xC3\xBC", "\xE2\x82\xAC \xC3\xBC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(urlDecode(u8text(c.text))), c.decoded) << c.text;
}

TEST(UrlCoding, DecodingReversesEncoding) {
    const char* texts[] = {"plain", "with space & more", "\xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC", "%41 is not A",
                           "\xF0\x9F\x8E\xB5 note"};
    for (const char* text : texts)
        EXPECT_EQ(utf8(urlDecode(urlEncode(u8text(text)))), text);
}

}  // namespace
