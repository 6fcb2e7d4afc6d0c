// The printer of the framework's XML output: TinyXML's layout, escaping that always yields well-formed XML.
#pragma once

#include <tinyxml.h>

#include <string>

#include "zimra/CXmlDocument.h"

namespace zimra {

// Prints what it visits into a UTF-8 buffer: one indent per depth, a line break after each line, an
// element whose only child is plain text on one line. Names that are no XML names and characters that
// XML 1.0 cannot carry stop the printing; the caller asks getError afterwards.
class CXmlDocument::CXmlPrinter : public TiXmlVisitor {
public:
    // keepReferences lets well-formed hexadecimal character references in texts pass through as they
    // stand (documents); without it every "&" is escaped, so that a text comes back exactly (stores).
    CXmlPrinter(std::string indent, std::string lineBreak, bool useOwnEscaping, bool keepReferences);

    bool VisitEnter(const TiXmlDocument& document) override;
    bool VisitExit(const TiXmlDocument& document) override;
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) override;
    bool VisitExit(const TiXmlElement& element) override;
    bool Visit(const TiXmlDeclaration& declaration) override;
    bool Visit(const TiXmlText& text) override;
    bool Visit(const TiXmlComment& comment) override;
    bool Visit(const TiXmlUnknown& unknown) override;

    const std::string& getBuffer() const { return buffer; }
    // Empty when everything was printed.
    const std::string& getError() const { return error; }

    // Simple text: quotes, apostrophes, "<", ">" and "&" escaped; tab, line feed and carriage return
    // kept.
    static std::string escapeText(const std::string& utf8, bool keepReferences);
    // Attributes and other text: the same, but tab, line feed and carriage return as references.
    static std::string encodeText(const std::string& utf8, bool keepReferences);
    static bool isXmlName(const std::string& utf8);
    static bool isNameStartCharacter(int64_t codePoint);
    static bool isNameCharacter(int64_t codePoint);
    // The first character XML 1.0 cannot carry, or -1.
    static int64_t findForbiddenCharacter(const std::string& utf8);

private:
    void indentLine();
    void breakLine();
    bool fail(std::string message);
    bool checkText(const std::string& utf8, const char* what);

    int depth = 0;
    bool useOwnEscaping;
    bool keepReferences;
    bool simpleText = false;
    std::string buffer;
    std::string indent;
    std::string lineBreak;
    std::string error;
};

}  // namespace zimra
