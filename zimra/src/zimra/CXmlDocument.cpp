// An XML document of the framework's own tree, loaded and saved through TinyXML.
#include "zimra/CXmlDocument.h"

#include <tinyxml.h>

#include <memory>
#include <string>

#include "CXmlPrinter.h"
#include "CXmlWhiteSpaceGuard.h"
#include "ValueText.h"
#include "XmlNesting.h"
#include "XmlParseError.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CParseError.h"
#include "zimra/CTextFileReader.h"
#include "zimra/CTextFileWriter.h"
#include "zimra/Create.h"
#include "zimra/IStreamManager.h"

namespace zimra {

namespace {

void convert(CXmlNode& node, TiXmlNode& parent) {
    std::unique_ptr<TiXmlNode> made;
    switch (node.getType()) {
    case CXmlNode::kElement: {
        auto element = std::make_unique<TiXmlElement>(valuetext::toUtf8(node.getName()));
        for (const P<CXmlProperty>& property : node.propertyList())
            element->SetAttribute(valuetext::toUtf8(property->getName()), valuetext::toUtf8(property->getValue()));
        made = std::move(element);
        break;
    }
    case CXmlNode::kText:
    case CXmlNode::kCData: {
        auto text = std::make_unique<TiXmlText>(valuetext::toUtf8(node.getValue()));
        text->SetCDATA(node.getType() == CXmlNode::kCData);
        made = std::move(text);
        break;
    }
    case CXmlNode::kComment: {
        auto comment = std::make_unique<TiXmlComment>();
        comment->SetValue(valuetext::toUtf8(node.getValue()));
        made = std::move(comment);
        break;
    }
    default:
        throw CError(String("unknown CxmlNode Type"), String());
    }
    TiXmlNode* linked = parent.LinkEndChild(made.release());
    for (const P<CXmlNode>& child : node.childNodes())
        convert(*child, *linked);
}

}  // namespace

CXmlDocument::CXmlDocument(const String& encoding, const String& version)
    : CXmlNode(kDocument), indent(String(u"\t")), encoding(encoding), version(version) {}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::load(const P<IInStream>& in) {
    const P<CTextFileReader> reader = create<CTextFileReader>(in, CTextFileReader::kEncodingUtf8);
    const P<IURI> uri = in->getURI();
    const std::string text = valuetext::toUtf8(reader->getText());
    if (text.find('\0') != std::string::npos)
        xmlerrors::throwParseError(uri.get(), 0, 0, "The text holds a zero character.");
    int row = 0;
    int column = 0;
    if (xmlnesting::exceedsLimit(text, row, column))
        xmlerrors::throwParseError(uri.get(), row, column,
                        "The elements nest deeper than " + std::to_string(xmlnesting::kMaxDepth) + " levels.");
    TiXmlDocument parsed;
    {
        // Text keeps its spaces and line breaks as they stand.
        CXmlWhiteSpaceGuard whiteSpace(false);
        // The reader hands over UTF-8 whatever the file was in.
        parsed.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (parsed.Error())
        xmlerrors::throwParseError(uri.get(), parsed.ErrorRow(), parsed.ErrorCol(), parsed.ErrorDesc());
    P<CXmlNode> newRoot;
    if (const TiXmlElement* element = parsed.RootElement())
        newRoot = create<CXmlNode>(nullptr, *element);
    if (const TiXmlDeclaration* declaration = parsed.FirstChild() ? parsed.FirstChild()->ToDeclaration() : nullptr) {
        encoding = valuetext::fromUtf8(declaration->Encoding());
        version = valuetext::fromUtf8(declaration->Version());
    }
    root = newRoot;
}

void CXmlDocument::load(const IURI& uri) {
    const P<IInStream> in = get<IStreamManager>()->createInStream(uri, IStreamFactory::kShareRead);
    load(in);
    in->close();
}

namespace {

struct PrintedDocument {
    std::string text;
    int32_t markKind = CTextFileReader::kNoMark;
};

}  // namespace

static PrintedDocument printDocument(CXmlNode* root, const String& encoding, const String& version,
                                     const String& indent) {
    if (!root)
        throw CError(String("The XML document has no root element to save"), String());
    PrintedDocument printed;
    const String upper = String(encoding->toUpper());
    if (upper->equals("UTF-16", 0, -1))
        printed.markKind = CTextFileReader::kMarkUtf16LE;
    else if (upper->equals("UTF-8", 0, -1))
        printed.markKind = CTextFileReader::kMarkUtf8;
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration(valuetext::toUtf8(version), valuetext::toUtf8(encoding), ""));
    convert(*root, document);
    CXmlDocument::CXmlPrinter printer(valuetext::toUtf8(indent), "\n", true, true);
    document.Accept(&printer);
    if (!printer.getError().empty())
        throw CError(valuetext::fromUtf8(printer.getError()), String());
    printed.text = printer.getBuffer();
    return printed;
}

void CXmlDocument::save(const P<IOutStream>& out) {
    const PrintedDocument printed = printDocument(root.get(), encoding, version, indent);
    const P<CTextFileWriter> writer = create<CTextFileWriter>(out, true);
    if (printed.markKind != CTextFileReader::kNoMark)
        writer->setFileType(printed.markKind);
    writer->write(valuetext::fromUtf8(printed.text));
}

void CXmlDocument::save(const IURI& uri) {
    // Printed before the file is opened, so that a document that cannot be saved leaves the file alone.
    const PrintedDocument printed = printDocument(root.get(), encoding, version, indent);
    const P<IOutStream> out =
        get<IStreamManager>()->createOutStream(uri, IStreamFactory::kShareExclusive, IStreamFactory::kCreateAlways, false);
    {
        const P<CTextFileWriter> writer = create<CTextFileWriter>(out, true);
        if (printed.markKind != CTextFileReader::kNoMark)
            writer->setFileType(printed.markKind);
        writer->write(valuetext::fromUtf8(printed.text));
    }
    out->close();
}

String CXmlDocument::getEncoding() { return encoding; }

String CXmlDocument::getVersion() { return version; }

P<CXmlNode> CXmlDocument::getRoot() { return root; }

void CXmlDocument::setRoot(const P<CXmlNode>& newRoot) { root = newRoot; }

}  // namespace zimra
