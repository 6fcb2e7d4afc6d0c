// The JSON parser: the variants it makes, its exact error texts, and round trips with the JSON printer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CException.h"
#include "zimra/CJsonParser.h"
#include "zimra/CJsonParserError.h"
#include "zimra/CJsonPrinter.h"
#include "zimra/CParseError.h"
#include "zimra/CVariantArray.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantMap.h"
#include "zimra/CVariantNull.h"
#include "zimra/CVariantString.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

std::string utf8(const String& text) {
    return zimra::toUtf8Text(text);
}

String str(const std::string& text) {
    return text.empty() ? String(u"") : fromUTF8(text.data(), static_cast<int32_t>(text.size()));
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string d(double value) {
    return "d" + std::to_string(std::bit_cast<int64_t>(value));
}

// A form of the tree that leaves no room for doubt: the kind, then integers in decimal, doubles as their
// 64-bit pattern, texts as the hex of their UTF-8 bytes, members in key order.
std::string canonical(const IVariant* v) {
    if (!v)
        return "<none>";
    if (dynamic_cast<const CVariantNull*>(v))
        return "n";
    if (auto* b = dynamic_cast<const CVariantBoolean*>(v))
        return b->getValue() ? "b1" : "b0";
    if (auto* i = dynamic_cast<const CVariantInt64*>(v))
        return "i" + std::to_string(i->getValue());
    if (auto* x = dynamic_cast<const CVariantDouble*>(v))
        return d(x->getValue());
    if (auto* s = dynamic_cast<const CVariantString*>(v))
        return "s" + hex(utf8(s->getValue()));
    if (auto* a = dynamic_cast<const CVariantArray*>(v)) {
        std::string out = "[";
        for (int32_t k = 0; k < a->size(); ++k)
            out += (k ? "," : "") + canonical(a->get(k).get());
        return out + "]";
    }
    if (auto* m = dynamic_cast<const CVariantMap*>(v)) {
        std::string out = "{";
        P<CArray> keys = m->getKeys();
        for (int32_t k = 0; k < keys->getCount(); ++k) {
            const String key(dynamic_cast<const IString*>(keys->get(k)));
            out += (k ? "," : "") + hex(utf8(key)) + ":" + canonical(m->get(key).get());
        }
        return out + "}";
    }
    return "<unknown>";
}

std::string parsed(const std::string& text) {
    CJsonParser parser;
    return canonical(parser.parse(str(text)).get());
}

std::string s(const std::string& text) {
    return "s" + hex(text);
}

}  // namespace

TEST(JSONParser, MakesTheVariantsOfEveryKind) {
    const std::string a = hex("a"), b = hex("b");
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty text", "", "<none>"},
        {"byte-order mark before", "\xEF\xBB\xBF{\"a\":1}", "{" + a + ":i1}"},
        {"script prefix and garbage after", "while(1);[1] trailing { garbage", "[i1]"},
        {"repeated key keeps the last", "{\"a\":1,\"a\":2}", "{" + a + ":i2}"},
        {"blanks everywhere", " {\n\t\"b\" : [ ] ,\r\n \"a\":{ } } ", "{" + a + ":{}," + b + ":[]}"},
        {"keywords", "[true,false,null,NULL,Null,nULl]", "[b1,b0,n,n,n,n]"},
        {"escapes", R"(["a\/b\"\\\b\f\n\r\t", "\U0041\u00e9", "\ud83d\udd25", "raw	tab"])",
         "[" + s("a/b\"\\\b\f\n\r\t") + "," + s("A\xC3\xA9") + "," + s("\xF0\x9F\x94\xA5") + "," +
             s("raw\ttab") + "]"},
        {"text beyond ASCII", "[\"\xCE\xBA\xE2\x82\xAC\"]", "[" + s("\xCE\xBA\xE2\x82\xAC") + "]"},
        {"empty string and nesting", "[\"\",[[{}]]]", "[" + s("") + ",[[{}]]]"},
        {"integers", "[0,-0,10,-3,1.0,3.000,25e1,7E+1,4e0,1e-0]", "[i0,i0,i10,i-3,i1,i3,i250,i70,i4,i1]"},
        {"64-bit limits", "[9223372036854775807,-9223372036854775808]",
         "[i9223372036854775807,i-9223372036854775808]"},
        {"doubles", "[-0.5,1.5,25e2,0.1,3.141592653589793,1e+308,5e-324,2.2250738585072014e-308,123456.789]",
         "[" + d(-0.5) + "," + d(1.5) + "," + d(2500.0) + "," + d(0.1) + "," + d(3.141592653589793) + "," +
             d(1e308) + "," + d(5e-324) + "," + d(2.2250738585072014e-308) + "," + d(123456.789) + "]"},
        // Small fractions and the exponent minus one keep their value.
        {"small fractions", "[2.000001,1e-1,5E-1]", "[" + d(2.000001) + "," + d(0.1) + "," + d(0.5) + "]"},
        {"beyond 64 bits and beyond doubles",
         "[9223372036854775808,-9223372036854775809,1e400,-1e99999999999999999999,1e-400,0e999999]",
         "[" + d(9223372036854775808.0) + "," + d(-9223372036854775809.0) + "," +
             d(std::numeric_limits<double>::infinity()) + "," + d(-std::numeric_limits<double>::infinity()) +
             "," + d(0.0) + "," + d(0.0) + "]"},
        {"leading zero ends the number", "[0]", "[i0]"},
        {"plain fractions", "[0.5,-0.25,2.50,10.000,-7.0,0.000]",
         "[" + d(0.5) + "," + d(-0.25) + "," + d(2.5) + ",i10,i-7,i0]"},
        {"eighteen and nineteen digits", "[123456789012345678,-999999999999999999,1234567890123456789]",
         "[i123456789012345678,i-999999999999999999,i1234567890123456789]"},
        {"fraction longer than any short form", "[0." + std::string(80, '1') + "]", "[" + d(1.0 / 9.0) + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parsed(c.text), c.expected);
    }
    // Read by their form, fractions of zeros stay doubles.
    EXPECT_EQ(canonical(CJsonParser(true).parse(String("[1.000,2.5,-0.0]")).get()),
              "[" + d(1.0) + "," + d(2.5) + "," + d(-0.0) + "]");
}

// Objects of one array usually repeat the keys of the one before; whatever changes from one to the next, each
// keeps exactly its own keys, values and order.
TEST(JSONParser, ObjectsWhoseKeysChangeKeepTheirOwnKeys) {
    const std::string a = hex("a"), b = hex("b"), ab = hex("ab"), abc = hex("abc");
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"same keys, other order", R"([{"b":1,"a":2},{"a":3,"b":4},{"b":5,"a":6}])",
         "[{" + a + ":i2," + b + ":i1},{" + a + ":i3," + b + ":i4},{" + a + ":i6," + b + ":i5}]"},
        {"a key repeats after records without", R"([{"a":1,"b":2},{"a":3,"a":4},{"a":5,"b":6}])",
         "[{" + a + ":i1," + b + ":i2},{" + a + ":i4},{" + a + ":i5," + b + ":i6}]"},
        {"fewer, more and longer keys", R"([{"ab":1,"a":2},{"ab":3},{"abc":4,"a":5,"b":6},{"a":7,"ab":8}])",
         "[{" + a + ":i2," + ab + ":i1},{" + ab + ":i3},{" + a + ":i5," + abc + ":i4," + b + ":i6},{" + a +
             ":i7," + ab + ":i8}]"},
        // A known key holding a backslash must not be taken for the same units written as an escape.
        {"escaped and written keys", R"([{"x\\n":1},{"x\n":2},{"x\\n":3}])",
         "[{" + hex("x\\n") + ":i1},{" + hex("x\n") + ":i2},{" + hex("x\\n") + ":i3}]"},
        {"empty key, then a quotation mark", R"([{"":1},{"":2},{"\"":3}])",
         "[{" + hex("") + ":i1},{" + hex("") + ":i2},{" + hex("\"") + ":i3}]"},
        {"nested objects at one depth under other parents", R"([[{"b":1}],{"k":{"b":2,"a":3}},[{"b":4}]])",
         "[[{" + b + ":i1}],{" + hex("k") + ":{" + a + ":i3," + b + ":i2}},[{" + b + ":i4}]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parsed(c.text), c.expected);
    }
}

// Parsed maps and arrays come at their final size; what is added or removed afterwards behaves as anywhere.
TEST(JSONParser, ParsedContainersChangeLikeAnyOther) {
    CJsonParser parser;
    const P<IVariant> tree = parser.parse(String(R"({"list":[1,2,3],"map":{"c":1,"a":2,"b":3}})"));
    auto* map = dynamic_cast<CVariantMap*>(tree.get());
    ASSERT_NE(map, nullptr);
    auto* list = dynamic_cast<CVariantArray*>(map->get(u"list").get());
    P<CVariantMap> inner = map->getMap(u"map", nullptr);
    ASSERT_TRUE(list && inner);
    for (int i = 4; i <= 100; ++i)
        list->add(create<CVariantInt64>(i));
    std::string expectedList = "[";
    for (int i = 1; i <= 100; ++i)
        expectedList += (i > 1 ? ",i" : "i") + std::to_string(i);
    EXPECT_EQ(canonical(list), expectedList + "]");

    // Past a few dozen keys the map keeps them another way; order and values stay.
    for (int i = 0; i < 60; ++i)
        inner->setInt64(str("k" + std::to_string(100 + i)), i);
    EXPECT_EQ(inner->remove(u"a"), 1);
    inner->setInt64(u"b", 30);
    EXPECT_EQ(inner->getInt64(u"c", 0), 1);
    EXPECT_EQ(inner->getInt64(u"b", 0), 30);
    EXPECT_FALSE(inner->has(u"a"));
    EXPECT_EQ(inner->getInt64(u"k159", 0), 59);
    EXPECT_EQ(inner->getKeys()->getCount(), 62);
}

// The values and keys a parse hands out again and again keep one reference for each holder: they outlive the
// parser and the tree for as long as anything holds them, and end with the last holder.
TEST(JSONParser, SharedValuesOutliveTheParserAndTheTree) {
    std::string text = "[";
    for (int i = 0; i < 70000; ++i)
        text += std::string(i ? "," : "") + R"({"flag":true,"n":7,"half":0.5,"word":"disc"})";
    text += "]";
    P<IVariant> flag, number, half, word;
    String key;
    {
        CJsonParser parser;
        P<IVariant> tree = parser.parse(str(text));
        auto* list = dynamic_cast<CVariantArray*>(tree.get());
        ASSERT_NE(list, nullptr);
        P<CVariantMap> last = list->getMap(69999, nullptr);
        ASSERT_TRUE(last);
        flag = last->get(u"flag");
        number = last->get(u"n");
        half = last->get(u"half");
        word = last->get(u"word");
        key = dynamic_cast<const IString*>(last->getKeys()->get(0));
    }
    EXPECT_EQ(canonical(flag.get()), "b1");
    EXPECT_EQ(canonical(number.get()), "i7");
    EXPECT_EQ(canonical(half.get()), d(0.5));
    EXPECT_EQ(canonical(word.get()), s("disc"));
    EXPECT_EQ(utf8(key), "flag");
}

TEST(JSONParser, SyntaxErrorsGiveTheirExactTexts) {
    enum Kind { Parse, Json, EndOfStream };
    struct Case {
        std::string text;
        Kind kind;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"   ", Parse, "unexpected end of stream"},
        {"5", Parse, "unexpected end of stream"},
        {"\"just a string\"", Parse, "unexpected end of stream"},
        {"[1 2]", Parse, "Expected char ']' not found at postion 8 - found '2'"},
        {"[012]", Parse, "Expected char ']' not found at postion 6 - found '1'"},
        {"{\"a\":1,}", Parse, "Expected char '\"' not found at postion 16 - found '}'"},
        {"{\"a\" 1}", Parse, "Expected char ':' not found at postion 12 - found '1'"},
        {"[1,]", Json, "unknown object for parse value"},
        {"[+1]", Json, "unknown object for parse value"},
        {"[TRUE]", Json, "could not parse boolean value"},
        {"[falsy]", Json, "could not parse boolean value"},
        {"[nul]", Json, "Expected char 'l' not found at postion 10 - found ']'"},
        {"[\"ab\\", Json, "unexspected end of stream"},
        {"[\"ab", Parse, "unexpected end of stream"},
        {"[\"\\x\"]", Json, "unknown char in excaped string: x"},
        {"[\"\\u12\"]", Json, "could not parse unicode escaped string"},
        {"[\"\\u12", Json, "stream size to small for reading unicode char"},
        {"[1", Parse, "end of stream found while advancing ignored chars"},
        {"[", Parse, "end of stream found while advancing ignored chars"},
        {"{", Parse, "end of stream found while advancing ignored chars"},
        {"[tru", EndOfStream, nullptr},
        {std::string(1001, '[') + std::string(1001, ']'), Json, "nesting deeper than 1000 levels"},
    };
    CJsonParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        try {
            parser.parse(str(c.text));
            ADD_FAILURE() << "parsed";
        } catch (const CJsonParserError& error) {
            EXPECT_EQ(c.kind, Json);
            EXPECT_EQ(utf8(error.getMessage()), c.message);
            EXPECT_EQ(utf8(error.getDescription()), "JSONParser Error");
        } catch (const CParseError& error) {
            EXPECT_EQ(c.kind, Parse);
            EXPECT_EQ(utf8(error.getMessage()), c.message);
        } catch (const CEndOfStreamError&) {
            EXPECT_EQ(c.kind, EndOfStream);
        }
        // A failed parse leaves the parser ready for the next text.
        EXPECT_EQ(canonical(parser.parse(u"[1]").get()), "[i1]");
    }
    // The deepest nesting allowed still parses.
    EXPECT_EQ(parsed(std::string(1000, '[') + std::string(1000, ']')).size(), 2000u);
}

TEST(JSONParser, ReadsBackWhatThePrinterWrites) {
    P<CVariantMap> map = create<CVariantMap>();
    P<CVariantArray> doubles = create<CVariantArray>();
    for (double v : {0.1, -2.5e-5, 1e-300, 5e-324, 1.7976931348623157e308, 123456.789, 1e21, -1e100, 0.3})
        doubles->add(create<CVariantDouble>(v));
    map->set(u"doubles", doubles);
    P<CVariantArray> integers = create<CVariantArray>();
    for (int64_t v : {int64_t{0}, int64_t{-1}, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()})
        integers->add(create<CVariantInt64>(v));
    map->set(u"integers", integers);
    map->set(str("text \xCE\xBA"), create<CVariantString>(str("\"quoted\" \\ / \x01\x1F \xE2\x82\xAC \xF0\x9F\x94\xA5\n")));
    map->set(u"empty", create<CVariantString>(String(u"")));
    map->set(u"flags", create<CVariantBoolean>(true));
    map->set(u"nothing", create<CVariantNull>());
    P<CVariantMap> inner = create<CVariantMap>();
    inner->set(u"list", create<CVariantArray>());
    inner->set(u"map", create<CVariantMap>());
    map->set(u"inner", inner);
    const std::string expected = canonical(map.get());

    for (bool pretty : {false, true}) {
        SCOPED_TRACE(pretty ? "pretty" : "compact");
        CJsonPrinter printer(pretty);
        const String text = printer.print(map.get());
        CJsonParser parser;
        const P<IVariant> back = parser.parse(text);
        EXPECT_EQ(canonical(back.get()), expected);
        EXPECT_EQ(utf8(CJsonPrinter(pretty).print(back.get())), utf8(text));
    }

    // A double without fraction prints as "2.0" and reads back as the integer of that value.
    P<CVariantArray> whole = create<CVariantArray>();
    whole->add(create<CVariantDouble>(2.0));
    whole->add(create<CVariantDouble>(-0.0));
    EXPECT_EQ(parsed(utf8(CJsonPrinter(false).print(whole.get()))), "[i2,i0]");
}

namespace {

// What a parse answers, for comparing two texts: the tree or the error, and where the stream stands.
std::string outcome(CJsonParser& parser, const String& text) {
    std::string out;
    try {
        out = canonical(parser.parse(text).get());
    } catch (const CException& error) {
        out = std::string(typeid(error).name()) + " " + utf8(error.getMessage());
    }
    const P<CPeekableInStream>& stream = parser.getStream();
    return out + " at " + (stream ? std::to_string(stream->getPosition()) : std::string("-"));
}

}  // namespace

// Long UTF-8 texts are decoded a part at a time; wherever a part ends, a parse must answer what it answers for
// the same text as UTF-16: values, invalid bytes left out, errors and their positions, the stream's position.
TEST(JSONParser, LongUtf8TextAnswersAsItsUtf16Form) {
    const std::vector<std::string> snippets = {
        "\"\xC3\xA9\xE9\x9F\xB3\xF0\x9F\x94\xA5\"",       // two-, three- and four-byte characters
        "\"\x80\x80\x80\x80\x80\xBF\"",                    // continuation bytes without a lead
        "\"\xE9\x9F\", \"\xF0\x9F\x94\"",                  // sequences cut short
        "\"\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xFF\"",    // overlong, surrogate, beyond U+10FFFF, never a lead
        "\"a\\u00e9\\ud83d\\udd25\\n\\\"\"",               // escapes
        "true, false, nULL",
        "-12.5e+3, 123456789012345678901234",
        "{\"key\": [1, 2], \"\xC3\xA9\": {}}",
    };
    CJsonParser utf8Parser;
    CJsonParser utf16Parser;
    for (const std::string& snippet : snippets) {
        for (size_t at = 65526; at <= 65541; ++at) {
            SCOPED_TRACE(hex(snippet) + " at " + std::to_string(at));
            const std::string head = "[\"" + std::string(at - 5, 'x') + "\", " + snippet;
            for (const std::string& bytes : {head + "]", head}) {
                const String text = fromUTF8(bytes.data(), static_cast<int32_t>(bytes.size()));
                const std::string expected = outcome(utf16Parser, toUTF16Encoded(text));
                EXPECT_EQ(outcome(utf8Parser, text), expected);
            }
        }
    }
}

// Values that come again within a parse may share one variant; whatever else came between them, each
// element keeps its own value and kind: integers and doubles of the same bits, 0.0 beside -0.0, texts.
TEST(JSONParser, RepeatedValuesKeepTheirOwnValueAndKind) {
    std::string text = "[";
    std::string expected = "[";
    for (int i = 0; i < 6000; ++i) {
        const int v = (i * 7919) % 2500;
        const double real = std::bit_cast<double>(int64_t{4607182418800017408} + v);  // just above 1.0
        const std::string digits = std::to_string(v);
        if (i > 0) {
            text += ",";
            expected += ",";
        }
        switch (i % 4) {
        case 0:
            text += std::to_string(4607182418800017408LL + v);
            expected += "i" + std::to_string(4607182418800017408LL + v);
            break;
        case 1: {
            char written[40];
            std::snprintf(written, sizeof written, "%.17g", real);
            text += written;
            expected += d(real);
            break;
        }
        case 2:
            text += "\"t" + digits + "\"";
            expected += s("t" + digits);
            break;
        default:
            text += v % 2 ? "-0e-5" : "0e-5";
            expected += d(v % 2 ? -0.0 : 0.0);
        }
    }
    EXPECT_EQ(parsed(text + "]"), expected + "]");
}
