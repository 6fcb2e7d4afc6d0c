// Tests of the XML document model: loading, editing node by node, saving as xmllint and iconv read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CParseError.h"
#include "zimra/CURI.h"
#include "zimra/CXmlDocument.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;
using kiln::test::runTool;
using streamtest::bytesOf;
using streamtest::streamOf;
using valuetest::str;
using valuetest::utf8;

namespace {

const std::string kMark = "\xEF\xBB\xBF";
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";

CURI fileURI(const std::filesystem::path& path) { return CURI(fromUTF8(("file://" + path.string()).c_str())); }

P<CXmlDocument> loaded(const std::string& bytes, const char* uri = nullptr) {
    P<CXmlDocument> document = create<CXmlDocument>(String("utf-8"), String("1.0"));
    P<CMemoryIOStream> in = streamOf(bytes);
    if (uri) {
        const streamtest::TestURI named(uri);
        in = create<CMemoryIOStream>(in->getMemoryBlock(), &named);
    }
    document->load(P<IInStream>(in));
    return document;
}

std::string saved(CXmlDocument& document) {
    const P<CMemoryIOStream> out = create<CMemoryIOStream>();
    document.save(P<IOutStream>(out));
    return bytesOf(*out);
}

void expectXmllintAccepts(const std::string& bytes) {
    const kiln::test::ToolResult result = runTool({"xmllint", "--noout", "-"}, bytes);
    EXPECT_TRUE(result.ok()) << result.err << "\nin:\n" << bytes;
}

}  // namespace

TEST(CXmlDocument, SavesTextsAttributesAndSectionsInTheirPrintedForm) {
    KILN_REQUIRE_TOOL("xmllint");
    struct Case {
        const char* name;
        std::string input;
        std::string output;  // after the mark and the declaration
    };
    const Case cases[] = {
        {"spaces of a lone text kept on the element's line", "<a>  x  y </a>", "<a>  x  y </a>\n"},
        {"line feed real in text, a reference in an attribute", "<a b=\"1&#x0A;2\">1\n2</a>",
         "<a b=\"1&#x0A;2\">1\n2</a>\n"},
        {"character references pass, a lone ampersand is escaped", "<a>&amp;#x41; &amp; &amp;#xZZ;</a>",
         "<a>&#x41; &amp; &amp;#xZZ;</a>\n"},
        {"quotes in an attribute", "<a b='say \"hi\"' c=\"it&apos;s\" />", "<a b='say &quot;hi&quot;' c=\"it&apos;s\" />\n"},
        {"nesting, comment and CDATA", "<r><!--note--><e x=\"1\"/><d><![CDATA[a<b]]></d>t<i/></r>",
         "<r>\n\t<!--note-->\n\t<e x=\"1\" />\n\t<d>\n\t\t<![CDATA[a<b]]>\n\t</d>\n\tt\n\t<i />\n</r>\n"},
        {"CDATA holding its own end marker", "<r><![CDATA[x]]]]><![CDATA[>y]]></r>",
         "<r>\n\t<![CDATA[x]]]]>\n\t<![CDATA[>y]]>\n</r>\n"},
        {"non-ASCII names and texts", "<gr\xC3\xBC\xC3\x9F" "e \xC3\xA9=\"\xE4\xB8\x96\">\xF0\x9F\x98\x80</gr\xC3\xBC\xC3\x9F" "e>",
         "<gr\xC3\xBC\xC3\x9F" "e \xC3\xA9=\"\xE4\xB8\x96\">\xF0\x9F\x98\x80</gr\xC3\xBC\xC3\x9F" "e>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P<CXmlDocument> document = loaded(c.input);
        const std::string bytes = saved(*document);
        EXPECT_EQ(bytes, kMark + kDeclaration + c.output);
        expectXmllintAccepts(bytes);
    }
}

TEST(CXmlDocument, LoadsLinesColumnsAndTheDeclaration) {
    const P<CXmlDocument> document =
        loaded(kMark + "<?xml version=\"1.1\" encoding=\"UTF-8\"?>\n<root>\n  <child a=\"1\"/>\n</root>");
    EXPECT_EQ(utf8(document->getEncoding()), "UTF-8");
    EXPECT_EQ(utf8(document->getVersion()), "1.1");
    const P<CXmlNode> root = document->getRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getLine(), 2);
    EXPECT_EQ(root->getColumn(), 1);
    const P<CXmlNode> child = root->getChild(str("CHILD"));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->getLine(), 3);
    EXPECT_EQ(child->getColumn(), 3);
    EXPECT_EQ(child->getParent().get(), root.get());

    // Without a declaration first, the constructor's values stay.
    const P<CXmlDocument> commentFirst = loaded("<!-- c --><?xml version=\"1.1\"?><r/>");
    EXPECT_EQ(utf8(commentFirst->getEncoding()), "utf-8");
    EXPECT_EQ(utf8(commentFirst->getVersion()), "1.0");
}

TEST(CXmlDocument, ChoosesTheOutputEncodingByTheDeclaredOne) {
    KILN_REQUIRE_TOOL("xmllint");
    KILN_REQUIRE_TOOL("iconv");
    const std::string body = "<t>gr\xC3\xBC\xC3\x9F" "e</t>\n";

    const P<CXmlDocument> wide = loaded("<?xml version=\"1.0\" encoding=\"utf-16\"?>" + body);
    const std::string utf16 = saved(*wide);
    ASSERT_GE(utf16.size(), 2u);
    EXPECT_EQ(utf16.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(runTool({"iconv", "-f", "UTF-16", "-t", "UTF-8"}, utf16).out,
              "<?xml version=\"1.0\" encoding=\"utf-16\" ?>\n" + body);
    expectXmllintAccepts(utf16);

    // A declaration without encoding gives UTF-8 without a mark and a declaration without encoding.
    const P<CXmlDocument> plain = loaded("<?xml version=\"1.0\"?>" + body);
    EXPECT_EQ(utf8(plain->getEncoding()), "");
    const std::string bytes = saved(*plain);
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" ?>\n" + body);
    expectXmllintAccepts(bytes);
}

TEST(CXmlDocument, ReportsParseErrorsWithFileLineAndColumnAndKeepsItsContent) {
    const P<CXmlDocument> document = loaded("<keep/>");
    std::string deepest;
    std::string closing;
    for (int i = 0; i < 256; ++i) {
        deepest += "<a>";
        closing += "</a>";
    }
    // As deep as libxml2 goes by default loads; one level more is refused before TinyXML recurses.
    EXPECT_NO_THROW(loaded(deepest + closing));
    struct Case {
        const char* uri;
        std::string input;
        std::string messageStart;
    };
    const Case cases[] = {
        {nullptr, "<a>\n  <b></c>\n</a>", "XML Parse Error, line 2, column "},
        {"file:///tmp/broken.xml", "<a>\n  <b></c>\n</a>", "XML Parse Error in file 'broken.xml', line 2, column "},
        {nullptr, "", "XML Parse Error, line ?.\n\n"},
        {nullptr, std::string("<a>x\0y</a>", 10), "XML Parse Error, line ?.\n\n"},
        {nullptr, "<a b=\"1\" b=\"2\"/>", "XML Parse Error, line 1, column "},
        {nullptr, deepest + "<a>" + closing + "</a>", "XML Parse Error, line 1, column 769.\n\nThe elements nest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        P<CMemoryIOStream> in = streamOf(c.input);
        if (c.uri) {
            const CURI named(String(c.uri));
            in = create<CMemoryIOStream>(in->getMemoryBlock(), &named);
        }
        try {
            document->load(P<IInStream>(in));
            ADD_FAILURE() << "no error";
        } catch (const CParseError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.messageStart.size()), c.messageStart) << e.what();
            EXPECT_EQ(e.getDescription(), "Parse error");
        }
        EXPECT_EQ(utf8(document->getRoot()->getName()), "keep");
    }
}

TEST(CXmlDocument, EditsNodesAndAttributes) {
    const P<CXmlDocument> document = create<CXmlDocument>(String("UTF-8"), String("1.0"));
    const P<CXmlNode> root = create<CXmlNode>(nullptr, CXmlNode::kElement, str("settings"));
    document->setRoot(root);
    const P<CXmlNode> item = root->addChild(CXmlNode::kElement, str("Item"));
    item->setProperty(str("flag"), true)->setProperty(str("half"), 0.5)->setProperty(str("n"), 7);
    item->setProperty(str("name"), "text, not a flag");
    item->setText(str("value"));
    root->addChild(CXmlNode::kElement, str("item"))->addChild(CXmlNode::kElement, str("inner"));
    root->addChild(CXmlNode::kComment, str("a -- b -"));

    EXPECT_EQ(utf8(item->getProperty(str("flag"), str("?"))), "1");
    EXPECT_EQ(utf8(item->getProperty(str("half"), str("?"))), "0.500000");
    EXPECT_EQ(utf8(item->getProperty(str("name"), str("?"))), "text, not a flag");
    EXPECT_EQ(item->getIntProperty(str("n"), 0), 7);
    EXPECT_EQ(item->getIntProperty(str("N"), -3), -3);  // attribute names keep their case
    EXPECT_EQ(utf8(item->getText()), "value");
    EXPECT_EQ(utf8(item->getValue()), "");
    item->setValue(str("ignored"));
    EXPECT_EQ(utf8(item->getName()), "Item");

    // The second item's first child is an element: setText changes nothing.
    const P<IEnum> items = root->getChildren(str("ITEM"));
    EXPECT_EQ(items->getCount(), 2);
    EXPECT_EQ(root->getChildren(String())->getCount(), 3);
    EXPECT_EQ(root->getChildren(str(""))->getCount(), 0);
    items->next();
    const P<CXmlNode> second(dynamic_cast<CXmlNode*>(items->next().get()));
    EXPECT_EQ(second->setText(str("x")).get(), second.get());
    EXPECT_EQ(utf8(second->getFirstChild()->getName()), "inner");

    const P<CXmlNode> copy = item->clone();
    EXPECT_FALSE(copy->hasProperty(str("flag")));
    EXPECT_EQ(copy->getFirstChild()->getParent().get(), copy.get());
    item->removeProperty(str("n"));
    EXPECT_FALSE(item->hasProperty(str("n")));

    const std::string bytes = saved(*document);
    EXPECT_EQ(bytes, kMark + "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<settings>\n"
                             "\t<Item flag=\"1\" half=\"0.500000\" name=\"text, not a flag\">value</Item>\n"
                             "\t<item>\n\t\t<inner />\n\t</item>\n\t<!--a - - b - -->\n</settings>\n");
    expectXmllintAccepts(bytes);
}

TEST(CXmlProperty, ReadsTypedValuesWithoutThrowing) {
    struct Case {
        const char* value;
        bool boolValue;  // read with default true
        int32_t intValue;  // read with default -9
        double doubleValue;  // read with default -1
    };
    const Case cases[] = {
        {"2", true, 2, 2.0},        {"0", false, 0, 0.0},        {"-1", false, -1, -1.0},
        {"TRUE", true, -9, -1.0},   {"False", false, -9, -1.0},  {"word", true, -9, -1.0},
        {"1.5e3", true, -9, 1500.0}, {" 3", true, -9, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CXmlProperty property(str("p"), str(c.value));
        EXPECT_EQ(property.getBool(true), c.boolValue);
        EXPECT_EQ(property.getInt(-9), c.intValue);
        EXPECT_EQ(property.getDouble(-1), c.doubleValue);
    }
    CXmlProperty word(str("p"), str("word"));
    EXPECT_FALSE(word.getBool(false));
}

TEST(CXmlDocument, RefusesToSaveWhatNoXmlReaderCouldReadAndLeavesTheFileAlone) {
    const std::filesystem::path file = kiln::test::makeTempDir() / "kept.xml";
    kiln::test::writeText(file, "<old/>");
    const auto documentWith = [](const std::function<void(CXmlNode&)>& edit) {
        const P<CXmlDocument> document = create<CXmlDocument>(String("utf-8"), String("1.0"));
        const P<CXmlNode> root = create<CXmlNode>(nullptr, CXmlNode::kElement, str("r"));
        document->setRoot(root);
        edit(*root);
        return document;
    };
    const std::vector<std::function<void(CXmlNode&)>> edits = {
        [](CXmlNode& r) { r.addChild(CXmlNode::kElement, str("1st")); },
        [](CXmlNode& r) { r.addChild(CXmlNode::kElement, str("a b")); },
        [](CXmlNode& r) { r.setProperty(str("x<y"), str("v")); },
        [](CXmlNode& r) { r.setText(str("bell \x07")); },
        [](CXmlNode& r) { r.setProperty(str("v"), str("\x01")); },
        [](CXmlNode& r) { r.addChild(CXmlNode::kUnknown, str("!DOCTYPE r")); },
        [](CXmlNode& r) { r.addChild(CXmlNode::kDeclaration, str("")); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(i);
        const P<CXmlDocument> document = documentWith(edits[i]);
        const P<CMemoryIOStream> out = create<CMemoryIOStream>();
        EXPECT_THROW(document->save(P<IOutStream>(out)), CError);
        EXPECT_EQ(bytesOf(*out), "");
        EXPECT_THROW(document->save(fileURI(file)), CError);
        EXPECT_EQ(kiln::test::readText(file), "<old/>");
    }
    EXPECT_THROW(create<CXmlDocument>(String("utf-8"), String("1.0"))->save(fileURI(file)), CError);
}

TEST(CXmlDocument, RoundTripsThroughAFileURI) {
    KILN_REQUIRE_TOOL("xmllint");
    const std::filesystem::path dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "in.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b c=\"d\">e</b></a>\n");
    const P<CXmlDocument> document = create<CXmlDocument>(String("utf-8"), String("1.0"));
    document->load(fileURI(dir / "in.xml"));
    document->getRoot()->addChild(CXmlNode::kElement, str("f"));
    document->save(fileURI(dir / "out.xml"));
    const kiln::test::ToolResult lint = runTool({"xmllint", "--noout", (dir / "out.xml").string()});
    EXPECT_TRUE(lint.ok()) << lint.err;
    EXPECT_EQ(kiln::test::readText(dir / "out.xml"),
              kMark + "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<a>\n\t<b c=\"d\">e</b>\n\t<f />\n</a>\n");
    EXPECT_THROW(document->load(fileURI(dir / "missing.xml")), CFileNotFoundError);
}
