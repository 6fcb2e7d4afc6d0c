// The framework's text value: a handle to an immutable IString that is never a null pointer.
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <utility>

#include "zimra/IString.h"
#include "zimra/P.h"
#include "zimra/TTextList.h"

namespace zimra {

// Copies share the implementation; every operation returns new strings, so sharing is safe. A
// null input gives one of the shared null strings, and so does moving from a String: a handle
// always points to a string.
//
// Literals are referenced, everything else is copied: a constant character array is taken for a
// literal ("..." becomes code-page text, u"..." UTF-16) and used in place, so it must outlive the
// String; a pointer or a writable array is copied.
class String {
public:
    // The shared null no longer counts its references, so a handle takes it without one; these run for
    // every string moved, and stay inline.
    String() noexcept : impl(P<IString>::adopt(sharedNull())) {}
    String(std::nullptr_t) noexcept : String() {}
    String(const String& other) noexcept = default;
    String(String&& other) noexcept : impl(std::move(other.impl)) { other.impl = P<IString>::adopt(sharedNull()); }
    String(const P<IString>& other) noexcept;
    String(P<IString>&& other) noexcept
        : impl(other ? std::move(other) : P<IString>::adopt(sharedNull())) {}
    // Any storage or slice pointer.
    template <class T>
        requires std::derived_from<T, IString> && (!std::same_as<T, IString>)
    String(const P<T>& other) noexcept : String(P<IString>(other)) {}
    template <class T>
        requires std::derived_from<T, IString> && (!std::same_as<T, IString>)
    String(P<T>&& other) noexcept : String(P<IString>(std::move(other))) {}
    String(const IString* other) noexcept;

    template <size_t N>
    String(const char (&literal)[N]) : impl(referenceCodePage(literal)) {}
    template <size_t N>
    String(char (&buffer)[N]) : impl(copyCodePage(buffer)) {}
    template <class T>
        requires std::same_as<T, const char*> || std::same_as<T, char*>
    String(T text) : impl(copyCodePage(text)) {}

    template <size_t N>
    String(const char16_t (&literal)[N]) : impl(referenceWide(literal)) {}
    template <size_t N>
    String(char16_t (&buffer)[N]) : impl(copyWide(buffer)) {}
    template <class T>
        requires std::same_as<T, const char16_t*> || std::same_as<T, char16_t*>
    String(T text) : impl(copyWide(text)) {}

    // Zero-terminated UTF-32, always copied.
    String(const char32_t* text);

    ~String() {
        // Moved-from and empty handles are common and hold the null, which keeps no count.
        if (impl.get() == sharedNullSlot.load(std::memory_order_relaxed))
            impl.detach();
    }

    // The new implementation gains its reference before the old one is released.
    String& operator=(const String& other) noexcept;
    String& operator=(String&& other) noexcept {
        if (this != &other) {
            if (impl.get() == sharedNullSlot.load(std::memory_order_relaxed))
                impl.detach();
            impl = std::move(other.impl);
            other.impl = P<IString>::adopt(sharedNull());
        }
        return *this;
    }
    String& operator=(const IString* other) noexcept;
    String& operator=(P<IString>&& other) noexcept;

    // Short forms of the string operations, each handing back the operation's new string.
    String operator+(const char16_t* text) const { return String(impl->append(text)); }
    String operator+(const String& text) const { return String(impl->append(*text)); }
    // Latin-1 or UTF-16 text appended; this handle then holds the result.
    String& operator+=(const char* text) {
        impl = impl->append(text);
        return *this;
    }
    String& operator+=(const char16_t* text) {
        impl = impl->append(text);
        return *this;
    }
    String replaceAll(const String& find, const String& replacement) const {
        return String(impl->replaceAll(*find, *replacement));
    }
    String replaceAll(const char* find, const char* replacement) const {
        return String(impl->replaceAll(find, replacement));
    }

    // Integers read from text in a radix from 2 to 36: an optional sign (signed forms only), then
    // digits 0-9 and letters a-z or A-Z, and nothing else, not even blanks. Overflow wraps. Any
    // other text raises CParseError "Error parsing integer."; the forms with a default return it
    // instead.
    static int32_t parseInt(const String& text, int radix = 10);
    static int32_t parseInt(const String& text, int32_t defaultValue, int radix);
    static uint32_t parseUInt(const String& text, int radix = 10);
    static int64_t parseInt64(const String& text, int radix = 10);
    static int64_t parseInt64(const String& text, int64_t defaultValue, int radix);
    static uint64_t parseUInt64(const String& text, int radix = 10);
    // Decimal text.
    static String fromInt(int32_t value);
    static String fromInt(int64_t value);

    IString* operator->() const noexcept { return impl.get(); }
    IString& operator*() const noexcept { return *impl; }
    IString* get() const noexcept { return impl.get(); }
    const P<IString>& getPointer() const noexcept { return impl; }

private:
    static IString* sharedNull() noexcept {
        IString* const null = sharedNullSlot.load(std::memory_order_acquire);
        return null ? null : makeSharedNull();
    }
    static IString* makeSharedNull() noexcept;
    static std::atomic<IString*> sharedNullSlot;
    static P<IString> orNull(P<IString>&& text) noexcept;
    static P<IString> referenceCodePage(const char* literal);
    static P<IString> copyCodePage(const char* text);
    static P<IString> referenceWide(const char16_t* literal);
    static P<IString> copyWide(const char16_t* text);

    P<IString> impl;
};

// A Latin-1 text with a string after it.
inline String operator+(const char* text, const String& tail) { return String(tail->prepend(text)); }

// The end of a list of Strings given with a count of -1.
inline bool isListEnd(const String& item) { return item->isNull(); }

}  // namespace zimra
