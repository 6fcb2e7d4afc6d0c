// Engine strings made from 8-bit text of a code page.
#include "vexa/CString_Impl.h"

#include "vexa/TextCodec.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace vexa {

namespace cstringimpl {
std::atomic<std::int64_t> g_liveBytes{0};

std::u16string decode(std::string_view text, std::int32_t codePage) {
    if (codePage == kCodePageUtf8 && text::isValidUtf8(text))
        return text::fromUtf8(text);
    return text::fromWindows1252(text);
}

std::int64_t blockSize(std::int32_t length8, std::int32_t wideLength) {
    return static_cast<std::int64_t>(length8) + 2 * static_cast<std::int64_t>(wideLength) + 3;
}
}  // namespace cstringimpl

CString_Impl* CString_Impl::create(const char* text, std::int32_t codePage, std::int32_t length) {
    if (!text)
        text = "";
    const std::size_t size8 = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    const std::string_view narrow(text, size8);
    const std::u16string wide = cstringimpl::decode(narrow, codePage);

    auto* string = new (std::nothrow) CString_Impl;
    if (!string)
        return nullptr;
    string->m_length8 = static_cast<std::int32_t>(size8);
    string->m_wideLength = static_cast<std::int32_t>(wide.size());
    const std::int64_t bytes = cstringimpl::blockSize(string->m_length8, string->m_wideLength);
    // One block: the 8-bit text and its zero, a byte of padding where the UTF-16 text needs it,
    // then the UTF-16 text and its zero.
    const std::size_t wideOffset = (size8 + 2) & ~static_cast<std::size_t>(1);
    char* block = static_cast<char*>(std::malloc(wideOffset + (wide.size() + 1) * sizeof(char16_t)));
    if (!block) {
        delete string;
        return nullptr;
    }
    std::memcpy(block, narrow.data(), size8);
    block[size8] = 0;
    auto* wideText = reinterpret_cast<char16_t*>(block + wideOffset);
    std::memcpy(wideText, wide.data(), wide.size() * sizeof(char16_t));
    wideText[wide.size()] = 0;
    string->m_text8 = block;
    string->m_text16 = wideText;
    cstringimpl::g_liveBytes += bytes;
    return string;
}

CString_Impl::~CString_Impl() {
    if (m_text8) {
        cstringimpl::g_liveBytes -= cstringimpl::blockSize(m_length8, m_wideLength);
        std::free(m_text8);
    }
}

std::int64_t CString_Impl::liveBytes() { return cstringimpl::g_liveBytes.load(); }

}  // namespace vexa
