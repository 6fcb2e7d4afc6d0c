// The process-wide tag factory.
#include "filetag/CFileTagFactory.h"

#include "filetag/CPropertyFileTag.h"
#include "filetag/id3tag/CID3Tag.h"
#include "filetag/rifftag/CRIFFTag.h"
#include "filetag/wmatag/CWMATag.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"

namespace filetag {

namespace {

zimra::P<CFileTagFactory>& makeFactory(zimra::P<CFileTagFactory>& out) {
    out = zimra::create<CFileTagFactory>();
    return out;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

CFileTagFactory::CFileTagFactory(bool empty, const zimra::String& ending) : emptyTags(empty), suffix(ending) {}

zimra::P<CFileTagFactory> CFileTagFactory::getInstance() {
    static const int key = 0;
    return zimra::CGlobalObjFactory::getInstance()->getOrCreate<CFileTagFactory>(&key, &makeFactory);
}

std::string CFileTagFactory::extensionOf(const zimra::IURI& uri) const {
    // A name ending in the suffix (a partial download, say) is looked at without it.
    std::string name = toTagString(uri.getFileName()).to8Bit(true);
    const std::string ending = lowered(toTagString(suffix).to8Bit(true));
    if (!ending.empty() && lowered(name).ends_with(ending))
        name.resize(name.size() - ending.size());
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : lowered(name.substr(dot));
}

bool CFileTagFactory::isSupported(const zimra::P<zimra::IURI>& uri) const {
    if (!uri)
        return false;
    const std::string e = extensionOf(*uri);
    for (const char* known : {".mp3", ".wav", ".flac", ".ogg", ".oga", ".opus", ".wma", ".asf", ".mp4", ".aac", ".m4a",
                              ".ape"})
        if (e == known)
            return true;
    return false;
}

zimra::P<IFileTag> CFileTagFactory::createFileTag(const zimra::P<zimra::IURI>& uri) const {
    if (!uri)
        return nullptr;
    const std::string e = extensionOf(*uri);
    zimra::P<IFileTag> tag;
    if (e == ".mp3")
        tag = zimra::create<id3tag::CID3Tag>(*uri);
    else if (e == ".wav")
        tag = zimra::create<rifftag::CRIFFTag>(*uri);
    else if (e == ".flac")
        tag = zimra::create<flactag::CFLACTag>(*uri);
    else if (e == ".ogg")
        tag = zimra::create<oggtag::COGGTag>(*uri);
    else if (e == ".opus")
        tag = zimra::create<opustag::COPUSTag>(*uri);
    else if (e == ".wma" || e == ".asf")
        tag = zimra::create<wmatag::CWMATag>(*uri);
    else if (e == ".mp4" || e == ".m4a" || e == ".aac")
        tag = zimra::create<mp4tag::CMP4Tag>(*uri);
    else if (e == ".ape")
        tag = zimra::create<apetag::CAPETag>(*uri);
    else if (e == ".oga") {
        // The content decides what an ".oga" file holds.
        try {
            auto opus = zimra::create<opustag::COPUSTag>(*uri);
            opus->open();
            if (opus->isValid())
                return opus;
            auto flac = zimra::create<flactag::COggFLACTag>(*uri);
            flac->open();
            if (flac->isValid())
                return flac;
        } catch (const std::exception&) {
        }
        tag = zimra::create<oggtag::COGGTag>(*uri);
    } else if (emptyTags) {
        tag = zimra::create<CEmptyFileTag>();
    }
    if (tag && !tag->isOpen())
        tag->open();
    return tag;
}

}  // namespace filetag
