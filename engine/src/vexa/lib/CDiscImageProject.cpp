// A project that writes an existing disc-image file.
#include "CDiscImageProject.h"

#include "ImageFiles.h"
#include "MessageTable.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/LastError.h"
#include "vexa/TextCodec.h"

namespace vexa::lib {

bool CDiscImageProject::QueryInterface(InterfaceId id, void** out) {
    if (id == iid::Project) {
        AddRef();
        *out = static_cast<IProject*>(this);
        return true;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

bool CDiscImageProject::setImagePath(IString* path) {
    if (!path)
        return false;
    const std::string text = text::toUtf8(std::u16string_view(path->text16(), static_cast<std::size_t>(path->length())));
    OpenedImage opened = openImageFile(text);
    if (!opened.stream) {
        auto record = CPtr<IProperties>::adopt(NewProperties());
        setText8(record.get(), "FILENAME", text.c_str());
        setText8(record.get(), "REASON", opened.failure.c_str());
        setLastError(msgid::BadFile, record.get());
        return false;
    }
    opened.stream->Release();
    m_path = CPtr<IString>::retain(path);
    m_pathText = text;
    m_discType = opened.discType;
    return true;
}

IReadStream* CDiscImageProject::openImage() {
    if (m_pathText.empty())
        return nullptr;
    OpenedImage opened = openImageFile(m_pathText);
    return opened.stream;
}

}  // namespace vexa::lib
