// Offers framework data to the desktop's clipboard and drag and drop as MIME-typed payloads.
#include "zimra/posix/CMultiFormatDataToDataObject.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "zimra/MessageText.h"
#include "MimeDataFormats.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

namespace zimra::posix {

namespace {

bool equalsText(const String& text, const char* ascii) {
    return detail::utf8Of(text) == ascii;
}

String formatOf(std::string_view name) {
    return fromUTF8(name);
}

bool isFileURI(const String& text) {
    return create<CURI>(text)->isScheme(String("file"));
}

String textOf(const P<IBase>& data) {
    return String(checkedCast<IString>(data.get()));
}

P<IMemoryBlock> blockOf(const std::string& bytes) {
    return create<CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
}

void putLittleEndian(uint8_t* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

CMultiFormatDataToDataObject::CMultiFormatDataToDataObject(const P<IMultiFormatData>& source) : source(source) {
    const String contentType = source->getContentType();
    const bool isURI = equalsText(contentType, "uri");
    const bool isURIs = equalsText(contentType, "multipleURIs");
    P<IConstEnum> names = source->getFormats();
    while (names && names->hasMoreElements()) {
        const String name(checkedCast<IString>(names->nextConst().get()));
        if (isURI && equalsText(name, "string")) {
            if (isFileURI(textOf(source->getData(name))))
                offer(contentType, name, formatOf(mimedata::kUriList), false);
            offer(contentType, name, formatOf(mimedata::kText), false);
        } else if (isURIs && equalsText(name, "stringEnum")) {
            P<IBase> data = source->getData(name);
            IConstEnum* uris = checkedCast<IConstEnum>(data.get());
            bool allFiles = true;
            if (uris) {
                uris->reset();
                while (allFiles && uris->hasMoreElements()) {
                    const String uri(checkedCast<IString>(uris->nextConst().get()));
                    allFiles = isFileURI(uri);
                }
            }
            if (allFiles)
                offer(contentType, name, formatOf(mimedata::kUriList), false);
            if (uris && uris->getCount() == 1)
                offer(contentType, name, formatOf(mimedata::kText), false);
        }
        const std::string pointerFormat = std::string(mimedata::kObjectPtrPrefix) + "contentType=" +
                                          detail::utf8Of(contentType) + "&format=" + detail::utf8Of(name);
        offer(contentType, name, formatOf(pointerFormat), true);
    }
}

CMultiFormatDataToDataObject::~CMultiFormatDataToDataObject() {
    for (const P<IBase>& object : offeredObjects)
        mimedata::withdrawObject(object.get());
}

void CMultiFormatDataToDataObject::offer(const String& contentType, const String& formatName, const String& format,
                                         bool objectPointer) {
    const std::string wanted = detail::utf8Of(format);
    if (std::none_of(formats.begin(), formats.end(),
                     [&](const String& known) { return detail::utf8Of(known) == wanted; }))
        formats.push_back(format);
    associations.push_back({contentType, formatName, format, objectPointer});
}

String CMultiFormatDataToDataObject::getFormat(int32_t index) {
    if (index < 0 || index >= getFormatCount())
        return String();
    return formats[static_cast<size_t>(index)];
}

bool CMultiFormatDataToDataObject::isFormatOffered(const String& format) {
    const std::string wanted = detail::utf8Of(format);
    return std::any_of(formats.begin(), formats.end(),
                       [&](const String& known) { return detail::utf8Of(known) == wanted; });
}

P<IMemoryBlock> CMultiFormatDataToDataObject::getData(const String& format) {
    const std::string wanted = detail::utf8Of(format);
    // Of several associations for one format the last one renders it.
    for (auto assoc = associations.rbegin(); assoc != associations.rend(); ++assoc) {
        if (detail::utf8Of(assoc->format) == wanted)
            return render(*assoc);
    }
    return nullptr;
}

CMultiFormatDataToDataObject::RenderResult CMultiFormatDataToDataObject::getDataHere(const String& format,
                                                                                       void* buffer, int32_t capacity,
                                                                                       int32_t* written) {
    P<IMemoryBlock> data = getData(format);
    if (!data)
        return RenderResult::formatNotOffered;
    if (!buffer || capacity < data->getSize())
        return RenderResult::bufferTooSmall;
    if (data->getSize() > 0)
        std::memcpy(buffer, data->getData(), static_cast<size_t>(data->getSize()));
    if (written)
        *written = data->getSize();
    return RenderResult::ok;
}

P<IMemoryBlock> CMultiFormatDataToDataObject::render(const FormatAssoc& assoc) {
    if (assoc.objectPointer) {
        P<IBase> object = source->getData(assoc.formatName);
        // The adapter keeps what it handed out by address, so the address stays valid while it lives.
        if (object && std::none_of(offeredObjects.begin(), offeredObjects.end(),
                                   [&](const P<IBase>& held) { return held.get() == object.get(); })) {
            offeredObjects.push_back(object);
            mimedata::offerObject(object.get());
        }
        P<IMemoryBlock> block = create<CMemoryBlock>(mimedata::kObjectPtrSize);
        putLittleEndian(block->getData(), static_cast<uint32_t>(getpid()), 4);
        putLittleEndian(block->getData() + 4, reinterpret_cast<uint64_t>(object.get()), 8);
        return block;
    }
    const bool uriList = detail::utf8Of(assoc.format) == mimedata::kUriList;
    P<IBase> data = source->getData(assoc.formatName);
    if (equalsText(assoc.contentType, "uri")) {
        const String text = textOf(data);
        return blockOf(uriList ? mimedata::fileUriLine(detail::utf8Of(text)) + "\r\n" : detail::utf8Of(text));
    }
    IConstEnum* uris = checkedCast<IConstEnum>(data.get());
    std::string bytes;
    if (uris) {
        uris->reset();
        if (!uriList && uris->getCount() != 1)
            return nullptr;
        while (uris->hasMoreElements()) {
            const std::string uri = detail::utf8Of(String(checkedCast<IString>(uris->nextConst().get())));
            if (!uriList)
                return blockOf(uri);
            if (!uri.empty())
                bytes += mimedata::fileUriLine(uri) + "\r\n";
        }
    }
    return blockOf(bytes);
}

}  // namespace zimra::posix
