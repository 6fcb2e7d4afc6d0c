// Offers framework data to the desktop's clipboard and drag and drop as MIME-typed payloads.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IMultiFormatData.h"
#include "zimra/P.h"
#include "zimra/posix/IMimeData.h"

namespace zimra::posix {

// The offered formats are computed once, from the source as it is at construction:
//   "text/uri-list"             when the data is one file URI ("uri"/"string") or URIs that are all files
//                               ("multipleURIs"/"stringEnum"): percent-encoded file URIs, CR LF after each;
//   "text/plain;charset=utf-8"  one URL as UTF-8 text: the one URI of either content type;
//   "zimra.objectPtr:contentType=TYPE&format=NAME"  for every format of the source: the process id and the
//                               address of the data object, usable only inside this process.
// Data of the wrong kind for its content type raises CCastError, here and when rendering.
class CMultiFormatDataToDataObject : public CObject, public virtual IMimeData {
public:
    enum class RenderResult { ok, formatNotOffered, bufferTooSmall };

    explicit CMultiFormatDataToDataObject(const P<IMultiFormatData>& source);
    ~CMultiFormatDataToDataObject() override;
    CMultiFormatDataToDataObject(const CMultiFormatDataToDataObject&) = delete;
    CMultiFormatDataToDataObject& operator=(const CMultiFormatDataToDataObject&) = delete;

    int32_t getFormatCount() override { return static_cast<int32_t>(formats.size()); }
    String getFormat(int32_t index) override;
    bool isFormatOffered(const String& format);
    // A new block with the payload; null for a format that is not offered.
    P<IMemoryBlock> getData(const String& format) override;
    // Writes the payload into the caller's buffer; its size goes to written (when given).
    RenderResult getDataHere(const String& format, void* buffer, int32_t capacity, int32_t* written = nullptr);

private:
    struct FormatAssoc {
        String contentType;
        String formatName;
        String format;  // the offered MIME type or private name
        bool objectPointer;
    };

    void offer(const String& contentType, const String& formatName, const String& format, bool objectPointer);
    P<IMemoryBlock> render(const FormatAssoc& assoc);

    P<IMultiFormatData> source;
    std::vector<String> formats;
    std::vector<FormatAssoc> associations;
    std::vector<P<IBase>> offeredObjects;
};

}  // namespace zimra::posix
