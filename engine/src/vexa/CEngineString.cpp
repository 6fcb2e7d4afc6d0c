// Our engine string.
#include "vexa/CEngineString.h"

#include "vexa/TextCodec.h"

namespace vexa {

CEngineString::CEngineString(std::u16string text)
    : m_text16(std::move(text)), m_text8(text::toWindows1252(m_text16)) {}

CEngineString* CEngineString::fromUtf16(std::u16string_view text) {
    return new CEngineString(std::u16string(text));
}

CEngineString* CEngineString::fromWindows1252(std::string_view text) {
    return new CEngineString(text::fromWindows1252(text));
}

CEngineString* CEngineString::fromUtf8(std::string_view text) {
    return new CEngineString(text::fromUtf8(text));
}

}  // namespace vexa
