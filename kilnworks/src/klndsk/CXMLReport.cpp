// The session report: appending entries under one lock, cleaning what enters, saving as a report file.
#include "klndsk/CXMLReport.h"

#include <pthread.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "klndsk/TextFormatting.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CTextFileLog.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CRegistryError.h"

namespace klndsk {

namespace xml_report {

constexpr const char* kNamespaceHost = "http://schemas.corvane.com";
// Deeper texts are kept as unparsed CDATA: TinyXML recurses once per level.
constexpr int kMaxDepth = 256;

std::string utf8(const zimra::String& text) { return WideToUtf8(CStringFromString(text)); }

std::string clean(const std::string& text) { return SanitizeUtf8ForXml(text, nullptr, '?'); }

// A caller's element or attribute name made a valid XML name: other characters become "_".
std::string xmlName(const std::string& name) {
    std::string out;
    for (const char c : clean(name)) {
        const auto byte = static_cast<unsigned char>(c);
        const bool ok = std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':' || byte >= 0x80;
        out += ok ? c : '_';
    }
    if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0])) || out[0] == '-' || out[0] == '.')
        out.insert(out.begin(), '_');
    return out;
}

// Whether the elements nest deeper than the limit. Comments, CDATA sections, declarations, processing
// instructions and quoted attribute values are skipped; anything malformed is left to the parser.
bool tooDeep(const std::string& text) {
    int depth = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            i = text.find("-->", i);
            if (i == std::string::npos)
                return false;
            continue;
        }
        if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = text.find("]]>", i);
            if (i == std::string::npos)
                return false;
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '!')) {
            ++i;
            continue;
        }
        const bool closing = i + 1 < text.size() && text[i + 1] == '/';
        size_t j = i + 1;
        char quote = 0;
        for (; j < text.size(); ++j) {
            if (quote) {
                if (text[j] == quote)
                    quote = 0;
            } else if (text[j] == '"' || text[j] == '\'') {
                quote = text[j];
            } else if (text[j] == '>') {
                break;
            }
        }
        if (j >= text.size())
            return false;
        const bool selfClosing = text[j - 1] == '/';
        if (closing)
            --depth;
        else if (!selfClosing && ++depth > kMaxDepth)
            return true;
        i = j;
    }
    return false;
}

// The CDATA text, cleaned, with any "]]>" split so that the section stays one piece of text.
TiXmlText* cdata(const std::string& raw) {
    std::string text = clean(raw);
    for (size_t at = 0; (at = text.find("]]>", at)) != std::string::npos; at += 15)
        text.replace(at, 3, "]]]]><![CDATA[>");
    auto* node = new TiXmlText(text.c_str());
    node->SetCDATA(true);
    return node;
}

void cleanTree(TiXmlElement& top) {
    std::vector<TiXmlNode*> pending{&top};
    while (!pending.empty()) {
        TiXmlNode* node = pending.back();
        pending.pop_back();
        if (TiXmlElement* element = node->ToElement()) {
            element->SetValue(xmlName(element->ValueStr()).c_str());
            for (TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
                a->SetName(xmlName(a->NameTStr()).c_str());
                a->SetValue(clean(a->ValueStr()).c_str());
            }
        } else {
            node->SetValue(clean(node->ValueStr()).c_str());
        }
        for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            pending.push_back(child);
    }
}

std::string print(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    node.Accept(&printer);
    return printer.Str();
}

std::string textWithBreaks(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += "<br />";
        else
            out += c;
    }
    return out;
}

std::string residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmData:", 0) == 0) {
            std::istringstream fields(line.substr(7));
            long long kib = 0;
            if (fields >> kib)
                return std::to_string(kib / 1024);
        }
    }
    return std::string();
}

long long stackBytesUsed() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* low = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attributes, &low, &size);
    pthread_attr_destroy(&attributes);
    char here = 0;
    return static_cast<long long>(static_cast<char*>(low) + size - &here);
}

}  // namespace xml_report

void CXMLReport::CErrorEntry::SetFatalFor() {
    if (!element || appProcessId.empty())
        return;
    std::lock_guard<std::recursive_mutex> guard(*lock);
    for (TiXmlElement* child = element->FirstChildElement("fatal-for"); child;
         child = child->NextSiblingElement("fatal-for")) {
        const char* id = child->Attribute("app-process-id");
        if (id && appProcessId == id)
            return;
    }
    auto* fatal = new TiXmlElement("fatal-for");
    fatal->SetAttribute("app-process-id", appProcessId.c_str());
    element->LinkEndChild(fatal);
}

void CXMLReport::CErrorEntry::SetHandling(const std::u16string& handling) {
    if (!element)
        return;
    std::lock_guard<std::recursive_mutex> guard(*lock);
    element->SetAttribute("handling", xml_report::clean(WideToUtf8(handling)).c_str());
}

void CXMLReport::CErrorEntry::SetShown() {
    if (!element)
        return;
    std::lock_guard<std::recursive_mutex> guard(*lock);
    element->SetAttribute("shown", "true");
}

CXMLReport::CXMLReport() { Reset(); }

CXMLReport::~CXMLReport() = default;

void CXMLReport::Reset() {
    {
        std::lock_guard<std::mutex> guard(logMutex);
        textLog = nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(mutex);
    resetLocked();
}

void CXMLReport::resetLocked() {
    document.Clear();
    root = new TiXmlElement("report");
    const std::string host = xml_report::kNamespaceHost;
    root->SetAttribute("xmlns", (host + "/report/1.0").c_str());
    root->SetAttribute("xmlns:crv", (host + "/report/corvane/1.0").c_str());
    root->SetAttribute("xmlns:kw", (host + "/report/kilnworks/1.0").c_str());
    root->SetAttribute("xmlns:crash", (host + "/report/win32/crash/1.0").c_str());
    document.LinkEndChild(root);
    appSection = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("app")));
    systemInfos = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("system-infos")));
    logfileInfos = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("logfile-infos")));
    localStrings = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("local-strings")));
    logSection = static_cast<TiXmlElement*>(root->LinkEndChild(new TiXmlElement("log")));
    current = logSection;
}

void CXMLReport::SetLogFile(const std::u16string& path) {
    const zimra::P<zimra::IURI> uri = zimra::get<zimra::IPathes>()->pathToURI(StringFromCString(path));
    zimra::P<zimra::ILog> log = zimra::create<zimra::CTextFileLog>(*uri, true);
    std::lock_guard<std::mutex> guard(logMutex);
    textLog = log;
}

void CXMLReport::writeLog(LogLevel level, const std::string& component, const std::string& text) {
    zimra::P<zimra::ILog> log;
    {
        std::lock_guard<std::mutex> guard(logMutex);
        log = textLog;
    }
    if (!log)
        return;
    try {
        const zimra::String componentText = zimra::fromUTF8(std::string_view(component));
        const zimra::String message = zimra::fromUTF8(std::string_view(text));
        if (level == LogLevel::kError)
            log->error(componentText, message);
        else
            log->info(componentText, message);
    } catch (const std::exception&) {
        // A full disk under the text log must not cost the report its entry.
    }
}

std::string CXMLReport::tracePrefix() {
    IKlnDskApp* app = getApp();
    if (!app || !app->isTraceEnabled())
        return std::string();
    const std::string mib = xml_report::residentMiB();
    const std::string memory = mib.empty() ? "ram: n.A. - " : "ram: " + mib + " - ";
    return memory + "stack: " + std::to_string(xml_report::stackBytesUsed()) + "  ";
}

void CXMLReport::appendLocked(TiXmlNode* node) { current->LinkEndChild(node); }

TiXmlElement& CXMLReport::BeginAppProcess(TiXmlElement& storage, const std::string& type) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    storage.SetValue("app-process");
    storage.SetAttribute("begin-time", FormatUtcTimestamp().c_str());
    storage.SetAttribute("type", xml_report::clean(type).c_str());
    storage.SetAttribute("upcounting-id", upcountingId);
    ++upcountingId;
    return storage;
}

TiXmlElement* CXMLReport::PushElement(const TiXmlElement& element) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    TiXmlElement* copy = element.Clone()->ToElement();
    xml_report::cleanTree(*copy);
    appendLocked(copy);
    current = copy;
    return copy;
}

void CXMLReport::EndElement(const std::string& type) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    while (current != logSection) {
        TiXmlNode* parent = current->Parent();
        if (!parent || !parent->ToElement())
            return;
        TiXmlNode* left = current;
        current = parent;
        const TiXmlElement* leftElement = left->ToElement();
        const char* leftType = leftElement ? leftElement->Attribute("type") : nullptr;
        if (leftType && type == leftType) {
            left->ToElement()->SetAttribute("end-time", FormatUtcTimestamp().c_str());
            return;
        }
    }
}

void CXMLReport::AddLog(const std::u16string& text) {
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        auto* log = new TiXmlElement("log");
        log->SetAttribute("text", WideToUtf8(EscapeUriText(text)).c_str());
        log->SetAttribute("time", FormatUtcTimestamp().c_str());
        appendLocked(log);
    }
    writeLog(LogLevel::kInfo, tracePrefix(), WideToUtf8(text));
}

void CXMLReport::AddLog(const std::string& text) { AddLog(Utf8ToWide(text)); }

void CXMLReport::AddLogPair(const std::string& name, const std::string& text) {
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        auto* log = new TiXmlElement("log");
        log->SetAttribute(xml_report::xmlName(name).c_str(), xml_report::clean(text).c_str());
        appendLocked(log);
    }
    writeLog(LogLevel::kInfo, tracePrefix() + name, text);
}

void CXMLReport::AddLogPair(const std::u16string& name, const std::u16string& text) {
    AddLogPair(WideToUtf8(name), WideToUtf8(text));
}

void CXMLReport::AddError(const std::u16string& text) {
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        auto* error = new TiXmlElement("ERROR");
        error->SetAttribute("descr", WideToUtf8(EscapeUriText(text)).c_str());
        error->SetAttribute("time", FormatUtcTimestamp().c_str());
        appendLocked(error);
    }
    writeLog(LogLevel::kError, tracePrefix(), WideToUtf8(text));
}

void CXMLReport::AddError(const std::string& text) {
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        auto* error = new TiXmlElement("ERROR");
        error->SetAttribute("descr", xml_report::clean(text).c_str());
        error->SetAttribute("time", FormatUtcTimestamp().c_str());
        appendLocked(error);
    }
    writeLog(LogLevel::kError, tracePrefix(), text);
}

void CXMLReport::AddWindowsError(const std::u16string& text, int32_t code) {
    std::string standard = xml_report::utf8(zimra::posix::CRegistryError::getCodeText(code));
    if (standard.rfind("Registry error", 0) == 0)
        standard = "Error " + std::to_string(code) + ".";
    AddError(text + u" - Windows Error: (" + IntToString(code) + u") " + Utf8ToWide(standard));
}

void CXMLReport::AddException(const zimra::CException& exception) {
    const std::string message = xml_report::utf8(exception.getMessage());
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        auto* element = new TiXmlElement("ZIMRAEXCEPTION");
        element->SetAttribute("zimra", xml_report::clean(message).c_str());
        element->SetAttribute("time", FormatUtcTimestamp().c_str());
        appendLocked(element);
    }
    writeLog(LogLevel::kError, tracePrefix(), message);
}

void CXMLReport::AddTextElement(const std::string& name, const std::u16string& text, const std::u16string& detail) {
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        auto* element = new TiXmlElement(xml_report::xmlName(name).c_str());
        element->SetAttribute("time", FormatUtcTimestamp().c_str());
        const std::string content = xml_report::textWithBreaks(WideToUtf8(text + u" - " + detail));
        element->LinkEndChild(new TiXmlText(xml_report::clean(content).c_str()));
        appendLocked(element);
    }
    writeLog(LogLevel::kInfo, name, WideToUtf8(detail));
    writeLog(LogLevel::kInfo, tracePrefix(), WideToUtf8(text));
}

void CXMLReport::AddElement(const zimra::CException& exception, CErrorEntry* entry) {
    AddElementText(xml_report::utf8(exception.getMessage()), entry);
}

void CXMLReport::AddElementText(const std::string& xml, CErrorEntry* entry) {
    std::unique_lock<std::recursive_mutex> guard(mutex);
    TiXmlDocument scratch;
    const bool parsed = !xml_report::tooDeep(xml) && (scratch.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8),
                                                       !scratch.Error()) &&
                        scratch.RootElement();
    if (parsed) {
        AddParsedElement(*scratch.RootElement(), entry);
        return;
    }
    auto* invalid = new TiXmlElement("invalid-element");
    invalid->SetAttribute("time", FormatUtcTimestamp().c_str());
    invalid->LinkEndChild(xml_report::cdata(xml));
    appendLocked(invalid);
    guard.unlock();
    writeLog(LogLevel::kInfo, tracePrefix(), xml);
}

void CXMLReport::moveNamespaces(TiXmlElement& element) {
    std::vector<std::string> moved;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next()) {
        if (a->NameTStr().rfind("xmlns:", 0) == 0) {
            if (!root->Attribute(a->Name()))
                root->SetAttribute(xml_report::xmlName(a->NameTStr()).c_str(), xml_report::clean(a->ValueStr()).c_str());
            moved.push_back(a->NameTStr());
        }
    }
    for (const std::string& name : moved)
        element.RemoveAttribute(name.c_str());
}

void CXMLReport::AddParsedElement(const TiXmlElement& element, CErrorEntry* entry) {
    std::string printed;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        TiXmlElement* copy = element.Clone()->ToElement();
        moveNamespaces(*copy);
        xml_report::cleanTree(*copy);
        printed = xml_report::print(*copy);
        appendLocked(copy);
        if (entry && copy->ValueStr() == "error") {
            entry->lock = &mutex;
            entry->element = copy;
            const TiXmlElement* currentElement = current->ToElement();
            const char* id = currentElement ? currentElement->Attribute("id") : nullptr;
            entry->appProcessId = id ? id : "";
        }
    }
    writeLog(LogLevel::kInfo, tracePrefix(), printed);
}

void CXMLReport::storeInfo(const std::string& xml, const std::string& id, bool wrap, const char* section,
                           const char* item, const char* invalidItem, bool log) {
    TiXmlDocument scratch;
    TiXmlElement* stored = nullptr;
    if (!xml.empty() && !xml_report::tooDeep(xml)) {
        scratch.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (!scratch.Error() && scratch.RootElement()) {
            stored = scratch.RootElement()->Clone()->ToElement();
            if (wrap) {
                auto* wrapper = new TiXmlElement(item);
                wrapper->LinkEndChild(stored);
                stored = wrapper;
            }
        }
    }
    if (!stored) {
        stored = new TiXmlElement(invalidItem);
        stored->LinkEndChild(xml_report::cdata(xml));
    }
    std::string printed;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        TiXmlElement* parent = std::string(section) == "system-infos" ? systemInfos : logfileInfos;
        stored->SetAttribute("id", xml_report::clean(id).c_str());
        moveNamespaces(*stored);
        xml_report::cleanTree(*stored);
        // One record per id, whatever kind of element held it before.
        TiXmlElement* existing = parent->FirstChildElement();
        while (existing) {
            const char* existingId = existing->Attribute("id");
            if (existingId && id == existingId)
                break;
            existing = existing->NextSiblingElement();
        }
        if (existing) {
            parent->InsertAfterChild(existing, *stored);
            parent->RemoveChild(existing);
            delete stored;
        } else {
            parent->LinkEndChild(stored);
            stored = nullptr;
        }
        if (log) {
            TiXmlElement* kept = parent->FirstChildElement();
            while (kept && !(kept->Attribute("id") && id == kept->Attribute("id")))
                kept = kept->NextSiblingElement();
            if (kept)
                printed = xml_report::print(*kept);
        }
    }
    if (log)
        writeLog(LogLevel::kInfo, tracePrefix(), printed);
}

void CXMLReport::AddSystemInfo(const std::string& xml, const std::string& id, bool wrap) {
    storeInfo(xml, id, wrap, "system-infos", "system-info", "invalid-system-info", false);
}

void CXMLReport::AddLogfileInfo(const std::string& xml, const std::string& id, bool wrap) {
    storeInfo(xml, id, wrap, "logfile-infos", "logfile-info", "invalid-logfile-info", true);
}

std::string CXMLReport::ToString() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return xml_report::print(document);
}

bool CXMLReport::Save(zimra::IOutStream& out) {
    const std::string text = ToString();
    try {
        static const unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
        out.writeFully(kByteOrderMark, 3);
        for (size_t done = 0; done < text.size();) {
            const size_t piece = std::min<size_t>(text.size() - done, 1 << 30);
            out.writeFully(text.data() + done, static_cast<int32_t>(piece));
            done += piece;
        }
        out.flush();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace klndsk
