// The String handle: null substitution, literals in place, copies of everything else.
#include "zimra/String.h"

#include "SharedEncodings.h"
#include "zimra/CCPString.h"
#include "zimra/CUTF32String.h"
#include "zimra/CUTF8String.h"
#include "zimra/CWCharString.h"
#include "zimra/TNullString.h"

namespace zimra {

// Every default-constructed and moved-from String points here, so the null UTF-8 string is kept
// with a reference of its own instead of being looked up in the factory each time.
std::atomic<IString*> String::sharedNullSlot{nullptr};

IString* String::makeSharedNull() noexcept {
    return detail::sharedForever(sharedNullSlot, [] {
        const P<IString>& made = getNullUTF8String();
        // The reference sharedForever keeps is never given back, so the null may stop counting.
        static_cast<const TNullString<unsigned char, CUTF8String>&>(*made).keepForever();
        return made;
    });
}

P<IString> String::orNull(P<IString>&& text) noexcept {
    if (text)
        return std::move(text);
    return P<IString>(sharedNull());
}

String::String(const P<IString>& other) noexcept : impl(other ? other.get() : sharedNull()) {}


String::String(const IString* other) noexcept
    : impl(const_cast<IString*>(other ? other : sharedNull())) {}

String::String(const char32_t* text)
    : impl(text ? P<IString>::adopt(new CUTF32String(text, -1, CString::kCopy))
                : getNullUTF32String()) {}

String& String::operator=(const String& other) noexcept {
    impl = other.impl;
    return *this;
}

String& String::operator=(const IString* other) noexcept {
    impl = P<IString>(const_cast<IString*>(other ? other : sharedNull()));
    return *this;
}

String& String::operator=(P<IString>&& other) noexcept {
    impl = orNull(std::move(other));
    return *this;
}

P<IString> String::referenceCodePage(const char* literal) {
    if (!literal)
        return P<IString>(sharedNull());
    return P<IString>::adopt(new CCPString(literal, -1, -1, CString::kReference));
}

P<IString> String::copyCodePage(const char* text) {
    if (!text)
        return getNullCodePageString();
    return P<IString>::adopt(new CCPString(text, -1, -1, CString::kCopy));
}

P<IString> String::referenceWide(const char16_t* literal) {
    if (!literal)
        return getNullWCharString();
    return P<IString>::adopt(new CWCharString(literal, -1, -1, CString::kReference));
}

P<IString> String::copyWide(const char16_t* text) {
    if (!text)
        return getNullWCharString();
    return P<IString>::adopt(new CWCharString(text, -1, -1, CString::kCopy));
}

}  // namespace zimra
