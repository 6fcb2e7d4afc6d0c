// An XML document of the framework's own tree: loaded from and saved to streams and URIs through TinyXML.
#pragma once

#include "zimra/CXmlNode.h"
#include "zimra/IInStream.h"
#include "zimra/IOutStream.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// A document node (type 0) whose tree hangs from its root element; its own children are not used.
// Text enters through CTextFileReader (any byte-order mark; UTF-8 without one) and leaves through
// CTextFileWriter: "UTF-16" in any case writes UTF-16 little-endian after FF FE, "UTF-8" UTF-8 after
// EF BB BF, anything else UTF-8 without a mark.
//
// Whatever save writes is well-formed XML: it refuses (CError) element and attribute names that are no
// XML names, texts with characters XML 1.0 cannot carry, and a document without root, before a byte is
// written. CDATA sections holding "]]>" are split, comments holding "--" get a blank between the dashes.
class CXmlDocument : public CXmlNode {
public:
    class CXmlPrinter;

    CXmlDocument(const String& encoding, const String& version);
    ~CXmlDocument() override;

    // Replaces root, and encoding and version when the text begins with a declaration. A text that does not
    // parse throws CParseError naming the file (when the stream has a URI), line and column; errors of the
    // stream pass on. Either way the document keeps its previous content.
    virtual void load(const P<IInStream>& in);
    virtual void load(const IURI& uri);
    // The text is printed completely before the first byte is written.
    virtual void save(const P<IOutStream>& out);
    virtual void save(const IURI& uri);
    virtual String getEncoding();
    virtual String getVersion();
    virtual P<CXmlNode> getRoot();
    virtual void setRoot(const P<CXmlNode>& root);

private:
    P<CXmlNode> root;
    String indent;
    String encoding;
    String version;
};

}  // namespace zimra
