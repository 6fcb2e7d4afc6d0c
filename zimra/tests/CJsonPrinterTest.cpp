// The JSON printer: exact layout, escaping, and round trips judged by Python's json module and jq.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "ValueTestText.h"
#include "testsupport/RunTool.h"
#include "zimra/CArray.h"
#include "zimra/CJsonPrinter.h"
#include "zimra/CVariantArray.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt32.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantMap.h"
#include "zimra/CVariantNull.h"
#include "zimra/CVariantString.h"
#include "zimra/CVariantUInt64.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

namespace {

// Python reads the JSON and writes every value back in a form that leaves no room for doubt: the kind,
// then integers in decimal, doubles as their 64-bit pattern, texts as the hex of their UTF-8 bytes,
// members in document order.
const char* kCanonicalScript = R"(
import json, struct, sys
def c(v):
    if v is None: return 'n'
    if isinstance(v, bool): return 'b1' if v else 'b0'
    if isinstance(v, int): return 'i' + str(v)
    if isinstance(v, float): return 'd' + str(struct.unpack('<q', struct.pack('<d', v))[0])
    if isinstance(v, str): return 's' + v.encode('utf-8').hex()
    if isinstance(v, list): return '[' + ','.join(c(x) for x in v) + ']'
    return '{' + ','.join(k.encode('utf-8').hex() + ':' + c(x) for k, x in v.items()) + '}'
sys.stdout.write(c(json.loads(sys.stdin.buffer.read().decode('utf-8'))))
)";

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The same canonical form, taken from the variant tree itself.
std::string canonical(const IVariant* v) {
    if (!v || cast<CVariantNull>(v))
        return "n";
    if (auto* map = cast<CVariantMap>(v)) {
        std::string out = "{";
        P<CArray> keys = map->getKeys();
        for (int32_t i = 0; i < keys->getCount(); ++i) {
            const String key(cast<IString>(keys->get(i)));
            out += (i ? "," : "") + hex(utf8(key)) + ":" + canonical(map->get(key).get());
        }
        return out + "}";
    }
    if (auto* array = cast<CVariantArray>(v)) {
        std::string out = "[";
        for (int32_t i = 0; i < array->size(); ++i)
            out += (i ? "," : "") + canonical(array->get(i).get());
        return out + "]";
    }
    if (auto* s = cast<CVariantString>(v))
        return "s" + hex(utf8(s->getValue()));
    if (auto* n = cast<CVariantInt32>(v))
        return "i" + std::to_string(n->getValue());
    if (auto* n = cast<CVariantInt64>(v))
        return "i" + std::to_string(n->getValue());
    if (auto* n = cast<CVariantUInt64>(v))
        return "i" + std::to_string(n->getValue());
    if (auto* b = cast<CVariantBoolean>(v))
        return b->getValue() ? "b1" : "b0";
    if (auto* d = cast<CVariantDouble>(v)) {
        if (!std::isfinite(d->getValue()))
            return "n";
        return "d" + std::to_string(std::bit_cast<int64_t>(d->getValue()));
    }
    return "n";
}

std::string viaPython(const std::string& json) {
    auto result = kiln::test::runTool({"python3", "-c", kCanonicalScript}, json);
    EXPECT_TRUE(result.ok()) << "python rejected: " << json << "\n" << result.err;
    return result.out;
}

P<CVariantString> text(const char* utf8Text) { return create<CVariantString>(str(utf8Text)); }

// Every kind of value, nested, with texts and keys beyond ASCII and doubles at the ends of their range.
P<CVariantMap> sampleTree() {
    P<CVariantMap> root = CVariantMap::create();
    root->setString(str("gr\xc3\xbc\xc3\x9f"), str("\xe2\x82\xac 5 \xf0\x9f\x92\xbf \xe4\xb8\xad\xe6\x96\x87"));
    root->setString(str("escapes"), str("q\" b\\ / \b\f\n\r\t \x01 \x1f \x7f end"));
    root->setString(str(""), str(""));
    root->setString(str("k\"ey\n"), str("v"));
    root->setBool(str("yes"), true);
    root->setBool(str("no"), false);
    root->set(str("null"), create<CVariantNull>());
    root->setInt64(str("big"), (int64_t(1) << 53) + 1);
    root->setInt64(str("min"), std::numeric_limits<int64_t>::min());
    root->set(str("i32"), create<CVariantInt32>(std::numeric_limits<int32_t>::min()));
    root->set(str("u64"), create<CVariantUInt64>(std::numeric_limits<uint64_t>::max()));
    root->set(str("emptyMap"), CVariantMap::create());
    root->set(str("emptyList"), create<CVariantArray>());

    P<CVariantArray> doubles = create<CVariantArray>();
    for (double d : {2.0, -0.0, 0.0, 1e308, -1e308, 5e-324, 2.2250738585072014e-308, 0.1 + 0.2,
                     1.0 / 3.0, 123456789012345680.0, 1e16, 1e-7, 100000000.0, -2.5})
        doubles->add(create<CVariantDouble>(d));
    root->set(str("doubles"), doubles);

    P<CVariantArray> nested = create<CVariantArray>();
    P<CVariantMap> inner = CVariantMap::create();
    P<CVariantArray> deeper = create<CVariantArray>();
    deeper->add(create<CVariantArray>());
    deeper->add(text("\xd0\x96"));
    inner->set(str("\xe6\x97\xa5\xe6\x9c\xac"), deeper);
    nested->add(inner);
    nested->add(create<CVariantInt64>(-1));
    root->set(str("nested"), nested);
    return root;
}

}  // namespace

TEST(CJsonPrinter, CompactOutputHasNoBlanksAndKeysInOrder) {
    P<CVariantMap> map = CVariantMap::create();
    map->setInt64(str("b"), 2);
    map->setInt64(str("a"), 1);
    CJsonPrinter printer(false);
    EXPECT_EQ(utf8(printer.print(map)), "{\"a\":1,\"b\":2}");

    P<CVariantMap> other = CVariantMap::create();
    other->setInt64(str("a"), 1);
    other->set(str("b"), create<CVariantArray>());
    EXPECT_EQ(utf8(printer.print(other)), "{\"a\":1,\"b\":[]}");
    EXPECT_EQ(utf8(printer.print(other)), "{\"a\":1,\"b\":[]}");
}

TEST(CJsonPrinter, PrettyOutputIndentsWithOneTabPerLevel) {
    P<CVariantMap> map = CVariantMap::create();
    map->setInt64(str("a"), 1);
    map->set(str("b"), create<CVariantArray>());
    CJsonPrinter printer(true);
    EXPECT_EQ(utf8(printer.print(map)), "{\n\t\"a\": 1,\n\t\"b\": [\n\n\t]\n}");
    EXPECT_EQ(utf8(printer.print(CVariantMap::create())), "{\n\n}");

    P<CVariantMap> inner = CVariantMap::create();
    inner->setBool(str("x"), true);
    P<CVariantArray> array = create<CVariantArray>();
    array->add(inner);
    P<CVariantMap> outer = CVariantMap::create();
    outer->set(str("list"), array);
    EXPECT_EQ(utf8(printer.print(outer)),
              "{\n\t\"list\": [\n\t\t{\n\t\t\t\"x\": true\n\t\t}\n\t]\n}");
    // The indentation is back to nothing after every print.
    EXPECT_EQ(utf8(printer.print(outer)), utf8(printer.print(outer)));
}

TEST(CJsonPrinter, ScalarsPrintSoThatTheyReadBackAsTheirKind) {
    CJsonPrinter printer(false);
    const struct {
        P<IVariant> value;
        const char* json;
    } cases[] = {
        {create<CVariantDouble>(2.0), "2.0"},
        {create<CVariantDouble>(-0.0), "-0.0"},
        {create<CVariantDouble>(0.1 + 0.2), "0.30000000000000004"},
        {create<CVariantDouble>(1e308), "1e+308"},
        {create<CVariantDouble>(5e-324), "5e-324"},
        {create<CVariantDouble>(std::numeric_limits<double>::infinity()), "null"},
        {create<CVariantDouble>(std::nan("")), "null"},
        {create<CVariantInt64>((int64_t(1) << 53) + 1), "9007199254740993"},
        {create<CVariantUInt64>(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {create<CVariantInt32>(-5), "-5"},
        {create<CVariantBoolean>(false), "false"},
        {create<CVariantNull>(), "null"},
        {text("a\\nb"), "\"a\\\\nb\""},
        {text("a\nb"), "\"a\\nb\""},
        {text("/ \x01"), "\"/ \\u0001\""},
        {text("\xc3\xa9"), "\"\xc3\xa9\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(printer.print(c.value)), c.json);
    EXPECT_EQ(utf8(printer.print(nullptr)), "");
    EXPECT_EQ(utf8(CJsonPrinter::escape(str("say \"hi\"\t"))), "say \\\"hi\\\"\\t");
}

TEST(CJsonPrinter, NullAndUnknownValuesInsideContainersPrintAsNull) {
    P<CVariantMap> map = CVariantMap::create();
    map->set(str("a"), nullptr);
    P<CVariantArray> array = create<CVariantArray>();
    array->add(nullptr);
    array->add(create<CVariantDouble>(-std::numeric_limits<double>::infinity()));
    map->set(str("b"), array);
    CJsonPrinter printer(false);
    const std::string json = utf8(printer.print(map));
    EXPECT_EQ(json, "{\"a\":null,\"b\":[null,null]}");
    EXPECT_EQ(viaPython(json), canonical(map.get()));
}

// Classes the printer does not know by name: a subclass prints as its kind, a foreign variant as null.
TEST(CJsonPrinter, SubclassesPrintAsTheirKindAndForeignVariantsAsNull) {
    class CLabel : public CVariantString {
    public:
        CLabel() : CVariantString(str("label")) {}
    };
    class CForeign : public CObject, public virtual IVariant {
    public:
        String toText() const override { return str("foreign"); }
        P<IVariant> clone() const override { return create<CForeign>(); }
    };
    P<CVariantArray> array = create<CVariantArray>();
    array->add(create<CLabel>());
    array->add(create<CForeign>());
    P<CVariantMap> map = CVariantMap::create();
    map->set(str("x"), create<CForeign>());
    map->set(str("y"), create<CLabel>());
    array->add(map);
    EXPECT_EQ(utf8(CJsonPrinter(false).print(array)), "[\"label\",null,{\"x\":null,\"y\":\"label\"}]");
    EXPECT_EQ(utf8(CJsonPrinter(false).print(create<CForeign>())), "");
}

TEST(CJsonPrinter, EveryKindOfValueComesBackEqualThroughPython) {
    KILN_REQUIRE_TOOL("python3");
    P<CVariantMap> tree = sampleTree();
    const std::string expected = canonical(tree.get());
    for (bool pretty : {false, true}) {
        CJsonPrinter printer(pretty);
        EXPECT_EQ(viaPython(utf8(printer.print(tree))), expected) << (pretty ? "pretty" : "compact");
        P<IVariant> copy = tree->clone();
        EXPECT_EQ(viaPython(utf8(printer.print(copy))), expected);
    }
    P<CVariantArray> top = create<CVariantArray>();
    top->add(tree);
    top->add(create<CVariantArray>());
    EXPECT_EQ(viaPython(utf8(CJsonPrinter(false).print(top))), canonical(top.get()));
}

TEST(CJsonPrinter, JqAcceptsCompactAndPrettyOutput) {
    KILN_REQUIRE_TOOL("jq");
    P<CVariantMap> tree = sampleTree();
    for (bool pretty : {false, true}) {
        const auto result = kiln::test::runTool({"jq", "-c", ".nested[0]"}, utf8(CJsonPrinter(pretty).print(tree)));
        ASSERT_TRUE(result.ok()) << result.err;
        EXPECT_EQ(result.out, "{\"\xe6\x97\xa5\xe6\x9c\xac\":[[],\"\xd0\x96\"]}\n");
    }
}

// Texts of several megabytes print whole; two prints of one printer, which reuses its buffer, stay whole side
// by side, and so does a long escaped text.
TEST(CJsonPrinter, LargeTextsPrintWholeAndStayIndependent) {
    P<CVariantArray> array = create<CVariantArray>();
    std::string expected = "[";
    for (int i = 0; i < 60000; ++i) {
        const std::string text = "item " + std::to_string(i) + " \xC3\xA9t\xC3\xA9 \"q\"";
        array->add(create<CVariantString>(str(text)));
        expected += (i ? ",\"" : "\"") + std::to_string(i).insert(0, "item ") + " \xC3\xA9t\xC3\xA9 \\\"q\\\"\"";
    }
    expected += "]";
    CJsonPrinter printer(false);
    const String first = printer.print(array);
    const String second = printer.print(array);
    EXPECT_EQ(utf8(first), expected);
    EXPECT_EQ(utf8(second), expected);
    EXPECT_EQ(first->getLength(), static_cast<int32_t>(expected.size()) - 2 * 60000);

    const std::string line(700000, 'x');
    EXPECT_EQ(utf8(CJsonPrinter::escape(str(line + "\n" + line))), line + "\\n" + line);
}

// The printed text counts its characters as any copy of the same units does: a surrogate pair is one
// character, a surrogate without its partner none.
TEST(CJsonPrinter, PrintedTextCountsCharactersAsACopyWould) {
    const std::u16string texts[] = {
        u"plain", u"\xD83D\xDD25 pair", u"lone high \xD83D", u"\xDD25 lone low", u"\xD83D\xD83D\xDD25 high, pair",
        u"\xDD25\xD83D low before high", u"end on high \xD83D", u"ctrl \x01 and \"quote\"",
    };
    P<CVariantMap> map = create<CVariantMap>();
    for (const std::u16string& text : texts) {
        map->set(String(text.c_str()), create<CVariantString>(String(text.c_str())));
        for (bool pretty : {false, true}) {
            const String printed = CJsonPrinter(pretty).print(map);
            const std::u16string units(reinterpret_cast<const char16_t*>(printed->getData()),
                                       static_cast<size_t>(printed->getByteLength()) / 2);
            EXPECT_EQ(printed->getLength(), String(units.c_str())->getLength()) << utf8(printed);
        }
    }
}
