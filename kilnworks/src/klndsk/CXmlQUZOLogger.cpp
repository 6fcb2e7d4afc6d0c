// The media framework's log bridge into the session report.
#include "klndsk/CXmlQUZOLogger.h"

#include <tinyxml.h>

#include <memory>

#include "klndsk/CXMLReport.h"
#include "klndsk/TextConversion.h"
#include "zimra/CXmlNode.h"
#include "zimra/CXmlProperty.h"

namespace klndsk {

namespace quzo_logger {

// The framework's element tree as a TinyXML element, for the report.
std::unique_ptr<TiXmlElement> toTinyXml(zimra::CXmlNode& node) {
    auto element = std::make_unique<TiXmlElement>(WideToUtf8(CStringFromString(node.getName())).c_str());
    for (const zimra::P<zimra::CXmlProperty>& property : node.propertyList())
        element->SetAttribute(WideToUtf8(CStringFromString(property->getName())).c_str(),
                              WideToUtf8(CStringFromString(property->getValue())).c_str());
    for (const zimra::P<zimra::CXmlNode>& child : node.childNodes()) {
        switch (child->getType()) {
            case zimra::CXmlNode::kElement:
                element->LinkEndChild(toTinyXml(*child).release());
                break;
            case zimra::CXmlNode::kText:
            case zimra::CXmlNode::kCData:
                element->LinkEndChild(new TiXmlText(WideToUtf8(CStringFromString(child->getName())).c_str()));
                break;
            default:
                break;
        }
    }
    return element;
}

}  // namespace quzo_logger

CXmlQUZOLogger::CXmlQUZOLogger(CXMLReport* report) : report(report) {}

void CXmlQUZOLogger::logXml(int32_t, const zimra::P<zimra::CXmlNode>& element) {
    if (report && element)
        report->AddParsedElement(*quzo_logger::toTinyXml(*element));
}

void CXmlQUZOLogger::logText(int32_t, const zimra::String& message) {
    if (report)
        report->AddLog(CStringFromString(message));
}

void CXmlQUZOLogger::logException(int32_t, const zimra::CException& exception) {
    if (report)
        report->AddException(exception);
}

void CXmlQUZOLogger::logLines(int32_t level, const zimra::String& text) {
    const std::u16string all = CStringFromString(text);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(u'\n', start);
        std::u16string line = all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        if (!line.empty())
            logText(level, StringFromCString(line));
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
}

zimra::String CXmlQUZOLogger::getLogText() { return zimra::String(""); }

void CXmlQUZOLogger::addXmlText(const zimra::String& text) {
    if (report)
        report->AddElementText(WideToUtf8(CStringFromString(text)));
}

}  // namespace klndsk
