// Turns data dropped or pasted from the desktop (MIME-typed payloads) into framework data.
#include "zimra/posix/CDataObjectToMultiFormatData.h"

#include <unistd.h>

#include <string_view>

#include "zimra/MessageText.h"
#include "MimeDataFormats.h"
#include "zimra/CConstArray.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace zimra::posix {

namespace {

uint64_t readLittleEndian(const uint8_t* in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

P<IBase> stringObject(const std::string& text) {
    return P<IBase>(fromUTF8(text).getPointer());
}

}  // namespace

CDataObjectToMultiFormatData::CDataObjectToMultiFormatData(const P<IMimeData>& incoming)
    : incoming(incoming), contentType(String(u"")) {
    if (!incoming)
        return;
    const int32_t count = incoming->getFormatCount();
    for (int32_t i = 0; i < count; ++i) {
        const String format = incoming->getFormat(i);
        P<IMemoryBlock> payload = incoming->getData(format);
        if (payload)
            read(format, *payload);
    }
}

void CDataObjectToMultiFormatData::read(const String& format, const IMemoryBlock& payload) {
    const std::string name = detail::utf8Of(format);
    const std::string_view bytes(reinterpret_cast<const char*>(payload.getData()),
                                 payload.getData() ? static_cast<size_t>(std::max(payload.getSize(), 0)) : 0);
    if (name.rfind(mimedata::kObjectPtrPrefix, 0) == 0) {
        if (bytes.size() != static_cast<size_t>(mimedata::kObjectPtrSize))
            return;
        const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
        if (readLittleEndian(raw, 4) != static_cast<uint32_t>(getpid()))
            return;
        std::string_view rest = std::string_view(name).substr(mimedata::kObjectPtrPrefix.size());
        constexpr std::string_view kType = "contentType=", kFormat = "format=";
        if (rest.substr(0, kType.size()) != kType)
            return;
        rest.remove_prefix(kType.size());
        const size_t amp = rest.find('&');
        if (amp == std::string_view::npos)
            return;
        const std::string_view type = rest.substr(0, amp);
        rest.remove_prefix(amp + 1);
        if (rest.substr(0, kFormat.size()) != kFormat)
            return;
        rest.remove_prefix(kFormat.size());
        const std::string_view formatName = rest.substr(0, rest.find('&'));
        P<IBase> object = mimedata::takeOfferedObject(readLittleEndian(raw + 4, 8));
        if (object)
            add(fromUTF8(type), fromUTF8(formatName), object);
        return;
    }
    if (name == mimedata::kUriList) {
        P<CConstArray> texts = create<CConstArray>();
        const std::vector<std::string> uris = mimedata::parseUriList(bytes);
        for (const std::string& uri : uris)
            texts->add(PC<IBase>(stringObject(uri)));
        add(String("multipleURIs"), String("stringEnum"), P<IBase>(texts->createEnum()));
        // The one entry of a file list also reads as one URI: it belongs to the same drop, whatever the
        // content type.
        if (uris.size() == 1)
            add(String("uri"), String("string"), stringObject(uris[0]), true);
        return;
    }
    if (name == mimedata::kText) {
        std::string_view text = bytes.substr(0, bytes.find_first_of(std::string_view("\r\n\0", 3)));
        if (text.empty())
            return;
        // Invalid UTF-8 is dropped byte by byte, so what is kept is valid text.
        std::string decoded;
        for (char32_t c : detail::codePointsOf(fromUTF8(text.data(), static_cast<int32_t>(text.size()))))
            detail::appendUtf8(decoded, c);
        if (!decoded.empty())
            add(String("uri"), String("string"), stringObject(decoded));
    }
}

void CDataObjectToMultiFormatData::add(const String& type, const String& format, const P<IBase>& data,
                                       bool companion) {
    if (!hasContentType) {
        contentType = type;
        hasContentType = true;
    } else if (!companion && detail::utf8Of(contentType) != detail::utf8Of(type)) {
        return;
    }
    const std::string name = detail::utf8Of(format);
    for (const auto& entry : table) {
        if (entry.first == name)
            return;
    }
    table.emplace_back(name, data);
}

bool CDataObjectToMultiFormatData::hasFormat(const String& name) {
    const std::string wanted = detail::utf8Of(name);
    for (const auto& entry : table) {
        if (entry.first == wanted)
            return true;
    }
    return false;
}

P<IConstEnum> CDataObjectToMultiFormatData::getFormats() {
    P<CConstArray> names = create<CConstArray>();
    for (const auto& entry : table)
        names->add(PC<IBase>(stringObject(entry.first)));
    return names->createEnum();
}

P<IBase> CDataObjectToMultiFormatData::getData(const String& name) {
    const std::string wanted = detail::utf8Of(name);
    for (const auto& entry : table) {
        if (entry.first == wanted)
            return entry.second;
    }
    return nullptr;
}

}  // namespace zimra::posix
