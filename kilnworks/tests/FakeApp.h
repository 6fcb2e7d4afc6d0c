// A stand-in for the application object: fixed texts and folders, profile values in memory, a report.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "klndsk/CTempFileContainer.h"
#include "klndsk/CXMLReport.h"
#include "klndsk/IKlnDskApp.h"
#include "zimra/CMemoryManager.h"
#include "zimra/Create.h"

namespace klndsk::test {

class FakeApp : public IKlnDskApp {
public:
    FakeApp() { setApp(this); }
    ~FakeApp() override { setApp(nullptr); }

    CXMLReport* getSessionReport() override { return withReport ? &report : nullptr; }
    std::u16string getPath(int32_t module, int32_t kind) override {
        const auto found = paths.find({module, kind});
        return found == paths.end() ? std::u16string() : found->second;
    }
    zimra::P<CTempFileContainer> getTempFileContainer() override { return tempFiles; }
    zimra::P<zimra::IMemoryManager> getMemoryManager() override { return memory; }
    std::u16string getAppName() override { return u"Kiln Works 27"; }
    std::u16string getCompanyName() override { return u"Corvane"; }
    std::u16string getProgramFolder() override { return programFolder; }
    std::u16string getRegistryKey() override { return u"Software\\Corvane\\Corvane Kiln Works 27"; }
    std::u16string getCommonRegistryKey() override { return u"Software\\Corvane\\common\\Corvane Kiln Works"; }
    int32_t getProfileInt(const std::u16string& section, const std::u16string& name, int32_t fallback) override {
        const auto found = ints.find(section + u"/" + name);
        return found == ints.end() ? fallback : found->second;
    }
    void writeProfileInt(const std::u16string& section, const std::u16string& name, int32_t value) override {
        ints[section + u"/" + name] = value;
    }
    std::u16string getProfileString(const std::u16string& section, const std::u16string& name,
                                    const std::u16string& fallback) override {
        const auto found = strings.find(section + u"/" + name);
        return found == strings.end() ? fallback : found->second;
    }
    void writeProfileString(const std::u16string& section, const std::u16string& name,
                            const std::u16string& value) override {
        strings[section + u"/" + name] = value;
    }
    std::u16string expandPlaceholders(const std::u16string& text, int32_t) override {
        std::u16string out = text;
        for (size_t at; (at = out.find(u"%APPNAME%")) != std::u16string::npos;)
            out.replace(at, 9, u"Kiln Works 27");
        return out;
    }
    std::u16string formatNumber64(uint64_t value) override {
        const std::string digits = std::to_string(value);
        std::u16string grouped;
        for (size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0)
                grouped += u'.';
            grouped += static_cast<char16_t>(digits[i]);
        }
        return grouped;
    }
    std::u16string formatNumberDouble(double value, int32_t decimals) override {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        std::string text = buffer;
        for (char& c : text)
            if (c == '.')
                c = ',';
        return std::u16string(text.begin(), text.end());
    }
    bool isTraceEnabled() override { return trace; }
    bool isTestServerMode() override { return testServer; }
    bool isRecentProjectsShown() override { return recentShown; }
    std::u16string getControlledFolderAccessNotice() override { return u""; }
    std::u16string getInetLogFolder() override { return inetLogFolder; }
    std::u16string getSkinFolder() override { return skinFolder; }
    std::u16string getSkinImageFolder() override { return skinImageFolder; }
    std::u16string getSkinBaseFolder() override { return skinBaseFolder; }
    bool isSkinManagerReady() override { return skinReady; }
    void showMessage(const std::u16string& text, int32_t style) override { messages.emplace_back(text, style); }

    CXMLReport report;
    bool withReport = true;
    std::map<std::pair<int32_t, int32_t>, std::u16string> paths;
    zimra::P<CTempFileContainer> tempFiles;
    zimra::P<zimra::IMemoryManager> memory = zimra::create<zimra::CMemoryManager>(30);
    std::u16string programFolder = u"/opt/kilnworks27/";
    std::map<std::u16string, int32_t> ints;
    std::map<std::u16string, std::u16string> strings;
    bool trace = false;
    bool testServer = false;
    bool recentShown = true;
    std::u16string inetLogFolder;
    std::u16string skinFolder;
    std::u16string skinImageFolder;
    std::u16string skinBaseFolder;
    bool skinReady = false;
    std::vector<std::pair<std::u16string, int32_t>> messages;
};

}  // namespace klndsk::test
