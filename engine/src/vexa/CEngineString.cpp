// Our engine string.
#include "vexa/CEngineString.h"

#include "vexa/TextCodec.h"

#include <cstring>
#include <new>

namespace vexa {

namespace {
// The UTF-16 text starts right after the object (suitably aligned), the 8-bit text after it.
constexpr std::size_t textOffset() { return (sizeof(CEngineString) + alignof(char16_t) - 1) / alignof(char16_t) * alignof(char16_t); }
}  // namespace

CEngineString::CEngineString(std::u16string_view text) : m_length(static_cast<std::int32_t>(text.size())) {
    char16_t* wide = wideText();
    std::memcpy(wide, text.data(), text.size() * sizeof(char16_t));
    wide[text.size()] = 0;
    const std::string narrow = text::toWindows1252(text);
    std::memcpy(narrowText(), narrow.c_str(), narrow.size() + 1);
}

char16_t* CEngineString::wideText() { return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(this) + textOffset()); }

char* CEngineString::narrowText() {
    return reinterpret_cast<char*>(this) + textOffset() + (static_cast<std::size_t>(m_length) + 1) * sizeof(char16_t);
}

const char16_t* CEngineString::text16() { return wideText(); }

const char* CEngineString::text8() { return narrowText(); }

CEngineString* CEngineString::fromUtf16(std::u16string_view text) {
    const std::size_t size = textOffset() + (text.size() + 1) * sizeof(char16_t) + text.size() + 1;
    void* memory = ::operator new(size);
    return new (memory) CEngineString(text);
}

CEngineString* CEngineString::fromWindows1252(std::string_view text) {
    const std::u16string wide = text::fromWindows1252(text);
    return fromUtf16(wide);
}

CEngineString* CEngineString::fromUtf8(std::string_view text) {
    const std::u16string wide = text::fromUtf8(text);
    return fromUtf16(wide);
}

}  // namespace vexa
