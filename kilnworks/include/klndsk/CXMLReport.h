// The session report: one XML document per process to which every part of the program appends its
// stages, log lines, errors and engine messages, saved on demand as a problem, temporary or crash report.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "zimra/CException.h"
#include "zimra/ILog.h"
#include "zimra/IOutStream.h"
#include "zimra/P.h"

namespace klndsk {

// Any thread may append; one recursive lock guards the document and the current node, and the optional
// text log is written outside it. Every text that enters the document is cleaned first (invalid UTF-8 and
// characters XML 1.0 does not allow become "?"), so that a saved report is always well-formed. Wide texts
// of "log" and "ERROR" entries are stored in the escaped ASCII form of EscapeUriText.
class CXMLReport {
public:
    // The handle of one "error" element; empty handles do nothing. Valid until the report is reset.
    class CErrorEntry {
    public:
        CErrorEntry() = default;
        bool isEmpty() const { return element == nullptr; }
        // Adds "fatal-for" with the entry's app-process id, once per id; nothing without an id.
        void SetFatalFor();
        // "handling" = the text ("retry", "ignore", "abort").
        void SetHandling(const std::u16string& handling);
        // "shown" = "true".
        void SetShown();

    private:
        friend class CXMLReport;
        std::recursive_mutex* lock = nullptr;
        TiXmlElement* element = nullptr;
        std::string appProcessId;
    };

    CXMLReport();
    ~CXMLReport();
    CXMLReport(const CXMLReport&) = delete;
    CXMLReport& operator=(const CXMLReport&) = delete;

    // Drops the text log and rebuilds the document with its five empty sections; the up-counting id goes on.
    void Reset();
    // Mirrors every later entry into a text file (created anew) at the path.
    void SetLogFile(const std::u16string& path);

    // Fills storage as "app-process" with "begin-time", "type" and the next "upcounting-id"; the element is
    // not yet in the document.
    TiXmlElement& BeginAppProcess(TiXmlElement& storage, const std::string& type);
    // Appends a copy as the last child of the current node and makes it current.
    TiXmlElement* PushElement(const TiXmlElement& element);
    // Closes the innermost open element of that type and everything opened inside it; an unknown type
    // returns to the "log" section without an end time.
    void EndElement(const std::string& type);

    void AddLog(const std::u16string& text);
    // UTF-8 text.
    void AddLog(const std::string& text);
    void AddLogPair(const std::string& name, const std::string& text);
    void AddLogPair(const std::u16string& name, const std::u16string& text);
    void AddError(const std::u16string& text);
    void AddError(const std::string& text);
    // The text, " - Windows Error: (", the code, ") " and the code's standard text.
    void AddWindowsError(const std::u16string& text, int32_t code);
    void AddException(const zimra::CException& exception);
    // A caller-named element whose content is text + " - " + detail, each "\n" written as "<br />".
    void AddTextElement(const std::string& name, const std::u16string& text, const std::u16string& detail);
    // The exception's message, taken as XML text.
    void AddElement(const zimra::CException& exception, CErrorEntry* entry = nullptr);
    // Text that does not parse is kept as CDATA in "invalid-element".
    void AddElementText(const std::string& xml, CErrorEntry* entry = nullptr);
    // A cleaned copy; its "xmlns:" declarations move to the root. An "error" element fills the entry.
    void AddParsedElement(const TiXmlElement& element, CErrorEntry* entry = nullptr);
    // One record per id under "system-infos" / "logfile-infos"; wrap puts the parsed root into a
    // "system-info" ("logfile-info") element.
    void AddSystemInfo(const std::string& xml, const std::string& id, bool wrap);
    void AddLogfileInfo(const std::string& xml, const std::string& id, bool wrap);

    // A byte-order mark, then the document with a tab per level. False when writing fails.
    bool Save(zimra::IOutStream& out);
    // The document as Save prints it, without the byte-order mark.
    std::string ToString();

    // The up-counting id the next app process gets.
    int32_t getNextUpcountingId() const { return upcountingId; }

private:
    enum class LogLevel { kInfo, kError };

    void resetLocked();
    void appendLocked(TiXmlNode* node);
    void writeLog(LogLevel level, const std::string& component, const std::string& text);
    std::string tracePrefix();
    void storeInfo(const std::string& xml, const std::string& id, bool wrap, const char* section, const char* item,
                   const char* invalidItem, bool log);
    void moveNamespaces(TiXmlElement& element);

    std::recursive_mutex mutex;
    TiXmlDocument document;
    TiXmlElement* root = nullptr;
    TiXmlElement* appSection = nullptr;
    TiXmlElement* systemInfos = nullptr;
    TiXmlElement* logfileInfos = nullptr;
    TiXmlElement* localStrings = nullptr;
    TiXmlElement* logSection = nullptr;
    TiXmlNode* current = nullptr;
    int32_t upcountingId = 0;
    std::mutex logMutex;
    zimra::P<zimra::ILog> textLog;
};

}  // namespace klndsk
