// The used-feature log in the application's registry sections.
#include "klndsk/CUsedFeatureLogger.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "RegistrySection.h"
#include "klndsk/IKlnDskApp.h"
#include "klndsk/TextConversion.h"
#include "zimra/CDateTime.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IConstEnum.h"
#include "zimra/ITimeManager.h"
#include "zimra/IValueStoreManager.h"
#include "zimra/StringConversion.h"

namespace KltDsk {

namespace used_features {

using klndsk::WideToUtf8;

zimra::String text(const std::string& utf8) { return zimra::fromUTF8(std::string_view(utf8)); }

struct Start {
    int64_t seconds;
    std::string name;
    std::string code;
};

// Every start value, newest first.
std::vector<Start> starts(zimra::IValueStore& store) {
    std::vector<Start> all;
    zimra::P<zimra::IConstEnum> names = store.getValueNames();
    while (names->hasMoreElements()) {
        const zimra::String name(dynamic_cast<const zimra::IString*>(names->nextConst().get()));
        const int64_t seconds = zimra::String::parseInt64(name, INT64_MIN, 10);
        if (seconds == INT64_MIN)
            continue;
        all.push_back({seconds, WideToUtf8(klndsk::CStringFromString(name)),
                       WideToUtf8(klndsk::CStringFromString(store.getString(name, zimra::String(""))))});
    }
    std::stable_sort(all.begin(), all.end(), [](const Start& a, const Start& b) { return a.seconds > b.seconds; });
    return all;
}

zimra::String printed(TiXmlElement* root) {
    TiXmlDocument document;
    document.LinkEndChild(root);
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    return text(printer.Str());
}

}  // namespace used_features

CUsedFeatureLogger::CUsedFeatureLogger() : registryKey(klndsk::ApplicationRegistryKey()) {}

CUsedFeatureLogger::CUsedFeatureLogger(const std::u16string& registryKey) : registryKey(registryKey) {}

void CUsedFeatureLogger::logFeatureWithValues(int32_t feature, int32_t subFeature, const int32_t& extra) {
    log(feature, subFeature, extra);
}

void CUsedFeatureLogger::logFeature(int32_t feature) { log(feature, 0, 0); }

void CUsedFeatureLogger::log(int32_t feature, int32_t subFeature, int32_t extra) {
    try {
        zimra::P<zimra::IValueStore> logs = klndsk::OpenRegistrySection(registryKey, "Logs");
        const zimra::String counter = zimra::String::fromInt(feature);
        // The counter stops at the largest value instead of turning negative.
        const int32_t count = logs->getInt(counter, 0);
        logs->setInt(counter, count == INT32_MAX ? count : count + 1);

        zimra::P<zimra::IValueStore> starts = klndsk::OpenRegistrySection(registryKey, "Starts");
        const int64_t seconds = zimra::get<zimra::ITimeManager>()->nowMillis() / 1000;
        char code[48];
        std::snprintf(code, sizeof code, "%02d-%02d-%08X", feature, subFeature, static_cast<uint32_t>(extra));
        starts->setString(zimra::String::fromInt(seconds), used_features::text(code));
        const std::vector<used_features::Start> kept = used_features::starts(*starts);
        for (size_t i = kKeptStarts; i < kept.size(); ++i)
            starts->removeValue(used_features::text(kept[i].name));
    } catch (const zimra::CException&) {
        // A registry that cannot be written costs the count, nothing else.
    }
}

zimra::String CUsedFeatureLogger::countsXml() {
    auto* root = new TiXmlElement("system-info");
    zimra::P<zimra::IValueStore> logs;
    try {
        logs = klndsk::OpenRegistrySection(registryKey, "Logs");
    } catch (const zimra::CException&) {
        logs = nullptr;
    }
    for (int32_t group = 0; group < kReportedFeatures; group += 8) {
        std::string line;
        for (int32_t feature = group; feature < group + 8; ++feature) {
            const int32_t count = logs ? logs->getInt(zimra::String::fromInt(feature), 0) : 0;
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<uint32_t>(count));
            const std::string digits = hex;
            line += digits.substr(0, 2) + " " + digits.substr(2) + " ";
        }
        auto* entry = new TiXmlElement("entry");
        entry->SetAttribute("value", line.c_str());
        root->LinkEndChild(entry);
    }
    return used_features::printed(root);
}

zimra::String CUsedFeatureLogger::startsXml() {
    auto* root = new TiXmlElement("system-info");
    try {
        zimra::P<zimra::IValueStore> store = klndsk::OpenRegistrySection(registryKey, "Starts");
        const std::vector<used_features::Start> all = used_features::starts(*store);
        for (size_t i = 0; i < all.size() && i < kKeptStarts; ++i) {
            const zimra::String when = zimra::CDateTime::fromUtcMilliseconds(all[i].seconds * 1000)
                                           .format(zimra::String("%Y%m%d%H%M%S"));
            auto* entry = new TiXmlElement("entry");
            entry->SetAttribute("module", (all[i].code + " " + klndsk::WideToUtf8(klndsk::CStringFromString(when))).c_str());
            root->LinkEndChild(entry);
        }
    } catch (const zimra::CException&) {
        // The record stays empty.
    }
    return used_features::printed(root);
}

}  // namespace KltDsk
