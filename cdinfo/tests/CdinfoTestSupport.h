// Helpers of the CD-information tests: texts, answers read from XML snippets, a recording handler.
#pragma once

#include <tinyxml.h>

#include <string>
#include <vector>

#include "cdinfo/CAudioCDInfo.h"
#include "zimra/CObject.h"
#include "zimra/Create.h"
#include "zimra/IString.h"
#include "zimra/StringConversion.h"

namespace cdinfotest {

inline std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

inline zimra::String str(const std::string& text) {
    return zimra::fromUTF8(text);
}

struct Read {
    zimra::P<cdinfo::CAudioCDInfo> answer = zimra::create<cdinfo::CAudioCDInfo>();
    bool usable = false;
};

inline Read readAnswer(const std::string& xml, const cdinfo::CDiscInfo& toc = cdinfo::CDiscInfo(),
                       cdinfo::IDiscInfoHandler* handler = nullptr) {
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    Read read;
    read.usable = read.answer->readFromXml(document.RootElement(), toc, handler);
    return read;
}

// "artist: title" of every track.
inline std::string tracksOf(const cdinfo::CAudioCDInfo& answer) {
    std::string out;
    for (const auto& track : answer.tracks)
        out += utf8(track->artist) + ": " + utf8(track->title) + ";";
    return out;
}

class RecordingHandler : public zimra::CObject, public virtual cdinfo::IDiscInfoHandler {
public:
    void reportValue(const zimra::String& name, const zimra::String& value) override {
        values.push_back(utf8(name) + "=" + utf8(value));
    }
    void reportMessage(const zimra::String& text) override { messages.push_back(utf8(text)); }
    void reportError(const zimra::CException& error, bool, const zimra::String& text) override {
        errors.push_back(std::string(error.what()) + (text->isEmpty() ? "" : " / " + utf8(text)));
    }
    std::vector<std::string> values, messages, errors;
};

}  // namespace cdinfotest
