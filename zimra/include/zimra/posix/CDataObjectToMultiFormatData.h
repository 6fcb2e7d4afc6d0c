// Turns data dropped or pasted from the desktop (MIME-typed payloads) into framework data.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IMultiFormatData.h"
#include "zimra/P.h"
#include "zimra/posix/IMimeData.h"

namespace zimra::posix {

// Reads every payload once, at construction; none of them can make it fail:
//   "text/uri-list"             -> "multipleURIs"/"stringEnum" with the listed URIs (comments, blank lines
//                                  and lines without a scheme left out), and "uri"/"string" when there is
//                                  exactly one;
//   "text/plain;charset=utf-8"  -> "uri"/"string" with the text, up to its first line end;
//   "zimra.objectPtr:..."       -> the named pair with the object, only when the payload comes from this
//                                  process and names an object that a live source adapter offers.
// The first content type met becomes the object's; data of any other is ignored, and a format met again
// keeps its first data.
class CDataObjectToMultiFormatData : public CObject, public virtual IMultiFormatData {
public:
    explicit CDataObjectToMultiFormatData(const P<IMimeData>& incoming);
    CDataObjectToMultiFormatData(const CDataObjectToMultiFormatData&) = delete;
    CDataObjectToMultiFormatData& operator=(const CDataObjectToMultiFormatData&) = delete;

    String getContentType() override { return contentType; }
    bool hasFormat(const String& name) override;
    P<IConstEnum> getFormats() override;
    P<IBase> getData(const String& name) override;

private:
    void read(const String& format, const IMemoryBlock& payload);
    // A companion is added with the payload's main pair and is kept when that one was.
    void add(const String& type, const String& format, const P<IBase>& data, bool companion = false);

    P<IMimeData> incoming;
    String contentType;
    bool hasContentType = false;
    std::vector<std::pair<std::string, P<IBase>>> table;  // format name (UTF-8) and data, in arrival order
};

}  // namespace zimra::posix
