// The one implementation of IString: a byte buffer read through one character encoding.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/ICharEncoding.h"
#include "zimra/IString.h"
#include "zimra/P.h"

namespace zimra {

class CStringSlice;

// The storage classes (CUTF8String, CWCharString ...) are CString with the encoding fixed by the
// class; slices are CString over a range of another string's bytes. The character count is known
// from construction on, and no field changes afterwards.
class CString : public CObject, public IString {
public:
    // How a constructor treats the caller's bytes.
    enum StorageMode : int32_t {
        kCopy = 0,       // copied into a new zero-terminated buffer that the string owns
        kAdopt = 1,      // the caller's new[]-allocated buffer becomes the string's and is freed with it
        kReference = 2,  // used in place and never freed: the caller keeps the bytes alive (literals)
    };

    // byteLength -1: up to the encoding's zero character; length -1: counted here.
    CString(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated,
            const ICharEncoding* encoding, int32_t mode);
    // Latin-1 bytes; n -1: up to the zero byte, and then terminated.
    CString(const char* text, int32_t n, int32_t mode);
    // UTF-16 units; n -1: up to the zero unit, and then terminated.
    CString(const char16_t* text, int32_t n, int32_t mode);
    // A terminated copy in the same encoding, in a buffer of its own.
    CString(const CString& other);
    // The text of source re-encoded into target. Characters that target cannot store are left out
    // (Latin-1 stores them as '?').
    CString(const IString& source, const ICharEncoding* target);
    ~CString() override;

    CString& operator=(const CString&) = delete;

    // The creation routines of every operation that builds new text or hands out part of a string.
    static P<CString> newString(const uint8_t* data, int32_t byteLength, int32_t length,
                                bool terminated, const ICharEncoding* encoding, int32_t mode);
    static P<CStringSlice> newSlice(const uint8_t* data, int32_t byteLength, int32_t length,
                                    const ICharEncoding* encoding, const IString* source);
    // The conversion copy into another encoding, and the UTF-8 copy that insertions widen to when a
    // character cannot be stored in the string's own encoding.
    static P<CString> newConverted(const IString& source, const ICharEncoding* target);
    P<CString> toUTF8Copy() const;

    bool canIterateBackward() const override;
    uint32_t getHashCode() const override;
    bool isNull() const override;
    uint32_t getEncodingTag() const override;
    bool isEncoding(uint32_t tag) const override;
    P<ICharEncoding> getEncoding() const override;
    int32_t getLength() const override;
    bool isEmpty() const override;
    bool isNullTerminated() const override;
    P<IString> toNullTerminated() const override;
    const uint8_t* getData() const override;
    int32_t getByteLength() const override;

    // The text operations; each works on this object's fields alone, so slices inherit them
    // unchanged.
    StringPos getPosition(int32_t index) const override;
    StringPos advance(StringPos pos, int32_t count) const override;
    uint32_t getNext(StringPos& pos) const override;
    uint32_t getPrevious(StringPos& pos) const override;
    uint32_t charAt(int32_t index) const override;
    uint32_t charAt(StringPos pos) const override;
    uint32_t getCharAt(int32_t index) const override;
    uint32_t getCharAt(StringPos pos) const override;
    int32_t compare(const char16_t* text, StringPos start, int32_t count) const override;
    int32_t compare(const char16_t* text, int32_t start, int32_t count) const override;
    int32_t compare(const char* text, StringPos start, int32_t count) const override;
    int32_t compare(const char* text, int32_t start, int32_t count) const override;
    int32_t compare(const IString& text, StringPos start, int32_t count) const override;
    int32_t compare(const IString& text, int32_t start, int32_t count) const override;
    int32_t compareNoCase(const char16_t* text, StringPos start, int32_t count) const override;
    int32_t compareNoCase(const char16_t* text, int32_t start, int32_t count) const override;
    int32_t compareNoCase(const char* text, StringPos start, int32_t count) const override;
    int32_t compareNoCase(const char* text, int32_t start, int32_t count) const override;
    int32_t compareNoCase(const IString& text, StringPos start, int32_t count) const override;
    int32_t compareNoCase(const IString& text, int32_t start, int32_t count) const override;
    int32_t collate(const char16_t* text) const override;
    int32_t collate(const char* text) const override;
    int32_t collate(const IString& text) const override;
    int32_t collateNoCase(const char16_t* text) const override;
    int32_t collateNoCase(const char* text) const override;
    int32_t collateNoCase(const IString& text) const override;
    bool equals(const char16_t* text, StringPos start, int32_t count) const override;
    bool equals(const char16_t* text, int32_t start, int32_t count) const override;
    bool equals(const char* text, StringPos start, int32_t count) const override;
    bool equals(const char* text, int32_t start, int32_t count) const override;
    bool equals(const IString& text, StringPos start, int32_t count) const override;
    bool equals(const IString& text, int32_t start, int32_t count) const override;
    bool equalsNoCase(const char16_t* text, StringPos start, int32_t count) const override;
    bool equalsNoCase(const char16_t* text, int32_t start, int32_t count) const override;
    bool equalsNoCase(const char* text, StringPos start, int32_t count) const override;
    bool equalsNoCase(const char* text, int32_t start, int32_t count) const override;
    bool equalsNoCase(const IString& text, StringPos start, int32_t count) const override;
    bool equalsNoCase(const IString& text, int32_t start, int32_t count) const override;
    bool matchesAt(const char16_t* text, StringPos start) const override;
    bool matchesAt(const char16_t* text, int32_t start) const override;
    bool matchesAt(const char* text, StringPos start) const override;
    bool matchesAt(const char* text, int32_t start) const override;
    bool matchesAt(const IString& text, StringPos start) const override;
    bool matchesAt(const IString& text, int32_t start) const override;
    bool matchesAtNoCase(const char16_t* text, StringPos start) const override;
    bool matchesAtNoCase(const char16_t* text, int32_t start) const override;
    bool matchesAtNoCase(const char* text, StringPos start) const override;
    bool matchesAtNoCase(const char* text, int32_t start) const override;
    bool matchesAtNoCase(const IString& text, StringPos start) const override;
    bool matchesAtNoCase(const IString& text, int32_t start) const override;
    bool endsWith(const char16_t* text) const override;
    bool endsWith(const char* text) const override;
    bool endsWith(const IString& text) const override;
    bool endsWithNoCase(const char16_t* text) const override;
    bool endsWithNoCase(const char* text) const override;
    bool endsWithNoCase(const IString& text) const override;
    StringPos find(uint32_t ch, StringPos start) const override;
    StringPos find(uint32_t ch, int32_t start) const override;
    StringPos find(const char16_t* text, StringPos start) const override;
    StringPos find(const char16_t* text, int32_t start) const override;
    StringPos find(const char* text, StringPos start) const override;
    StringPos find(const char* text, int32_t start) const override;
    StringPos find(const IString& text, StringPos start) const override;
    StringPos find(const IString& text, int32_t start) const override;
    StringPos findNoCase(uint32_t ch, StringPos start) const override;
    StringPos findNoCase(uint32_t ch, int32_t start) const override;
    StringPos findNoCase(const char16_t* text, StringPos start) const override;
    StringPos findNoCase(const char16_t* text, int32_t start) const override;
    StringPos findNoCase(const char* text, StringPos start) const override;
    StringPos findNoCase(const char* text, int32_t start) const override;
    StringPos findNoCase(const IString& text, StringPos start) const override;
    StringPos findNoCase(const IString& text, int32_t start) const override;
    StringPos findFirstOf(TTextList<const char16_t*>& list, StringPos start,
                          int32_t* whichOut) const override;
    StringPos findFirstOf(TTextList<const char16_t*>& list, int32_t start,
                          int32_t* whichOut) const override;
    StringPos findFirstOf(TTextList<const char*>& list, StringPos start,
                          int32_t* whichOut) const override;
    StringPos findFirstOf(TTextList<const char*>& list, int32_t start,
                          int32_t* whichOut) const override;
    StringPos findFirstOf(TTextList<String>& list, StringPos start,
                          int32_t* whichOut) const override;
    StringPos findFirstOf(TTextList<String>& list, int32_t start, int32_t* whichOut) const override;
    StringPos findFirstOf(TTextRef<char16_t>* set, StringPos start,
                          int32_t* whichOut) const override;
    StringPos findFirstOf(TTextRef<char16_t>* set, int32_t start, int32_t* whichOut) const override;
    StringPos findFirstOf(TTextRef<char>* set, StringPos start, int32_t* whichOut) const override;
    StringPos findFirstOf(TTextRef<char>* set, int32_t start, int32_t* whichOut) const override;
    StringPos findFirstOf(TTextRef<char32_t>* set, StringPos start,
                          int32_t* whichOut) const override;
    StringPos findFirstOf(TTextRef<char32_t>* set, int32_t start, int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextList<const char16_t*>& list, StringPos start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextList<const char16_t*>& list, int32_t start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextList<const char*>& list, StringPos start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextList<const char*>& list, int32_t start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextList<String>& list, StringPos start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextList<String>& list, int32_t start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextRef<char16_t>* set, StringPos start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextRef<char16_t>* set, int32_t start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextRef<char>* set, StringPos start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextRef<char>* set, int32_t start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextRef<char32_t>* set, StringPos start,
                                int32_t* whichOut) const override;
    StringPos findFirstOfNoCase(TTextRef<char32_t>* set, int32_t start,
                                int32_t* whichOut) const override;
    StringPos findLast(const char16_t* text, StringPos start) const override;
    StringPos findLast(const char16_t* text, int32_t start) const override;
    StringPos findLast(const char* text, StringPos start) const override;
    StringPos findLast(const char* text, int32_t start) const override;
    StringPos findLast(const IString& text, StringPos start) const override;
    StringPos findLast(const IString& text, int32_t start) const override;
    StringPos findLast(uint32_t ch, StringPos start) const override;
    StringPos findLast(uint32_t ch, int32_t start) const override;
    StringPos findLastNoCase(const char16_t* text, StringPos start) const override;
    StringPos findLastNoCase(const char16_t* text, int32_t start) const override;
    StringPos findLastNoCase(const char* text, StringPos start) const override;
    StringPos findLastNoCase(const char* text, int32_t start) const override;
    StringPos findLastNoCase(const IString& text, StringPos start) const override;
    StringPos findLastNoCase(const IString& text, int32_t start) const override;
    StringPos findLastNoCase(uint32_t ch, StringPos start) const override;
    StringPos findLastNoCase(uint32_t ch, int32_t start) const override;
    StringPos findLastOf(TTextList<const char16_t*>& list, StringPos start,
                         int32_t* whichOut) const override;
    StringPos findLastOf(TTextList<const char16_t*>& list, int32_t start,
                         int32_t* whichOut) const override;
    StringPos findLastOf(TTextList<const char*>& list, StringPos start,
                         int32_t* whichOut) const override;
    StringPos findLastOf(TTextList<const char*>& list, int32_t start,
                         int32_t* whichOut) const override;
    StringPos findLastOf(TTextList<String>& list, StringPos start,
                         int32_t* whichOut) const override;
    StringPos findLastOf(TTextList<String>& list, int32_t start, int32_t* whichOut) const override;
    StringPos findLastOf(TTextRef<char16_t>* set, StringPos start,
                         int32_t* whichOut) const override;
    StringPos findLastOf(TTextRef<char16_t>* set, int32_t start, int32_t* whichOut) const override;
    StringPos findLastOf(TTextRef<char>* set, StringPos start, int32_t* whichOut) const override;
    StringPos findLastOf(TTextRef<char>* set, int32_t start, int32_t* whichOut) const override;
    StringPos findLastOf(TTextRef<char32_t>* set, StringPos start,
                         int32_t* whichOut) const override;
    StringPos findLastOf(TTextRef<char32_t>* set, int32_t start, int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextList<const char16_t*>& list, StringPos start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextList<const char16_t*>& list, int32_t start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextList<const char*>& list, StringPos start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextList<const char*>& list, int32_t start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextList<String>& list, StringPos start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextList<String>& list, int32_t start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextRef<char16_t>* set, StringPos start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextRef<char16_t>* set, int32_t start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextRef<char>* set, StringPos start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextRef<char>* set, int32_t start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextRef<char32_t>* set, StringPos start,
                               int32_t* whichOut) const override;
    StringPos findLastOfNoCase(TTextRef<char32_t>* set, int32_t start,
                               int32_t* whichOut) const override;
    String slice(StringPos from, StringPos to) const override;
    String slice(int32_t from, int32_t to) const override;
    P<IString> append(const char16_t* text) const override;
    P<IString> append(const char* text) const override;
    P<IString> append(const IString& text) const override;
    P<IString> prepend(const char16_t* text) const override;
    P<IString> prepend(const char* text) const override;
    P<IString> prepend(const IString& text) const override;
    P<IString> replaceRange(StringPos start, int32_t count, const char16_t* text) const override;
    P<IString> replaceRange(int32_t start, int32_t count, const char16_t* text) const override;
    P<IString> replaceRange(StringPos start, int32_t count, const char* text) const override;
    P<IString> replaceRange(int32_t start, int32_t count, const char* text) const override;
    P<IString> replaceRange(StringPos start, int32_t count, const IString& text) const override;
    P<IString> replaceRange(int32_t start, int32_t count, const IString& text) const override;
    String nextToken(StringPos& cursor, const char16_t* delimiter) const override;
    String nextToken(StringPos& cursor, const char* delimiter) const override;
    String nextToken(StringPos& cursor, const IString& delimiter) const override;
    String nextToken(StringPos& cursor, uint32_t delimiter) const override;
    String nextTokenNoCase(StringPos& cursor, const char16_t* delimiter) const override;
    String nextTokenNoCase(StringPos& cursor, const char* delimiter) const override;
    String nextTokenNoCase(StringPos& cursor, const IString& delimiter) const override;
    String nextTokenNoCase(StringPos& cursor, uint32_t delimiter) const override;
    String nextTokenAtAnyOf(StringPos& cursor, TTextList<const char16_t*>& list,
                            int32_t* whichOut) const override;
    String nextTokenAtAnyOf(StringPos& cursor, TTextList<const char*>& list,
                            int32_t* whichOut) const override;
    String nextTokenAtAnyOf(StringPos& cursor, TTextList<String>& list,
                            int32_t* whichOut) const override;
    String nextTokenAtAnyOf(StringPos& cursor, TTextRef<char16_t>* set,
                            int32_t* whichOut) const override;
    String nextTokenAtAnyOf(StringPos& cursor, TTextRef<char>* set,
                            int32_t* whichOut) const override;
    String nextTokenAtAnyOf(StringPos& cursor, TTextRef<char32_t>* set,
                            int32_t* whichOut) const override;
    String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextList<const char16_t*>& list,
                                  int32_t* whichOut) const override;
    String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextList<const char*>& list,
                                  int32_t* whichOut) const override;
    String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextList<String>& list,
                                  int32_t* whichOut) const override;
    String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextRef<char16_t>* set,
                                  int32_t* whichOut) const override;
    String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextRef<char>* set,
                                  int32_t* whichOut) const override;
    String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextRef<char32_t>* set,
                                  int32_t* whichOut) const override;
    int32_t count(const char16_t* text) const override;
    int32_t count(const char* text) const override;
    int32_t count(const IString& text) const override;
    int32_t count(uint32_t ch) const override;
    int32_t countNoCase(const char16_t* text) const override;
    int32_t countNoCase(const char* text) const override;
    int32_t countNoCase(const IString& text) const override;
    int32_t countNoCase(uint32_t ch) const override;
    int32_t countAnyOf(TTextList<const char16_t*>& list) const override;
    int32_t countAnyOf(TTextList<const char*>& list) const override;
    int32_t countAnyOf(TTextList<String>& list) const override;
    int32_t countAnyCharOf(TTextRef<char16_t>* set) const override;
    int32_t countAnyCharOf(TTextRef<char>* set) const override;
    int32_t countAnyCharOf(TTextRef<char32_t>* set) const override;
    int32_t countAnyOfNoCase(TTextList<const char16_t*>& list) const override;
    int32_t countAnyOfNoCase(TTextList<const char*>& list) const override;
    int32_t countAnyOfNoCase(TTextList<String>& list) const override;
    int32_t countAnyCharOfNoCase(TTextRef<char16_t>* set) const override;
    int32_t countAnyCharOfNoCase(TTextRef<char>* set) const override;
    int32_t countAnyCharOfNoCase(TTextRef<char32_t>* set) const override;
    P<IString> trim(uint32_t ch) const override;
    P<IString> trimNoCase(uint32_t ch) const override;
    P<IString> trimStart(uint32_t ch) const override;
    P<IString> trimStartNoCase(uint32_t ch) const override;
    P<IString> trimEnd(uint32_t ch) const override;
    P<IString> trimEndNoCase(uint32_t ch) const override;
    P<IString> trim(TTextRef<char16_t>* set) const override;
    P<IString> trim(TTextRef<char>* set) const override;
    P<IString> trim(TTextRef<char32_t>* set) const override;
    P<IString> trimNoCase(TTextRef<char16_t>* set) const override;
    P<IString> trimNoCase(TTextRef<char>* set) const override;
    P<IString> trimNoCase(TTextRef<char32_t>* set) const override;
    P<IString> trimStart(TTextRef<char16_t>* set) const override;
    P<IString> trimStart(TTextRef<char>* set) const override;
    P<IString> trimStart(TTextRef<char32_t>* set) const override;
    P<IString> trimStartNoCase(TTextRef<char16_t>* set) const override;
    P<IString> trimStartNoCase(TTextRef<char>* set) const override;
    P<IString> trimStartNoCase(TTextRef<char32_t>* set) const override;
    P<IString> trimEnd(TTextRef<char16_t>* set) const override;
    P<IString> trimEnd(TTextRef<char>* set) const override;
    P<IString> trimEnd(TTextRef<char32_t>* set) const override;
    P<IString> trimEndNoCase(TTextRef<char16_t>* set) const override;
    P<IString> trimEndNoCase(TTextRef<char>* set) const override;
    P<IString> trimEndNoCase(TTextRef<char32_t>* set) const override;
    P<IString> replaceAll(const char16_t* find, const char16_t* replacement) const override;
    P<IString> replaceAll(const char* find, const char* replacement) const override;
    P<IString> replaceAll(const IString& find, const IString& replacement) const override;
    P<IString> replaceAll(uint32_t find, uint32_t replacement) const override;
    P<IString> replaceAllNoCase(const char16_t* find, const char16_t* replacement) const override;
    P<IString> replaceAllNoCase(const char* find, const char* replacement) const override;
    P<IString> replaceAllNoCase(const IString& find, const IString& replacement) const override;
    P<IString> replaceAllNoCase(uint32_t find, uint32_t replacement) const override;
    P<IString> replaceAnyOf(TTextList<const char16_t*>& list,
                            const char16_t* replacement) const override;
    P<IString> replaceAnyOf(TTextList<const char*>& list, const char* replacement) const override;
    P<IString> replaceAnyOf(TTextList<String>& list, const IString& replacement) const override;
    P<IString> replaceAnyCharOf(TTextRef<char16_t>* set, const IString& replacement) const override;
    P<IString> replaceAnyCharOf(TTextRef<char>* set, const IString& replacement) const override;
    P<IString> replaceAnyCharOf(TTextRef<char32_t>* set, const IString& replacement) const override;
    P<IString> replaceAnyCharOf(TTextRef<char16_t>* set, uint32_t replacement) const override;
    P<IString> replaceAnyCharOf(TTextRef<char>* set, uint32_t replacement) const override;
    P<IString> replaceAnyCharOf(TTextRef<char32_t>* set, uint32_t replacement) const override;
    P<IString> replaceAnyOfNoCase(TTextList<const char16_t*>& list,
                                  const char16_t* replacement) const override;
    P<IString> replaceAnyOfNoCase(TTextList<const char*>& list,
                                  const char* replacement) const override;
    P<IString> replaceAnyOfNoCase(TTextList<String>& list,
                                  const IString& replacement) const override;
    P<IString> replaceAnyCharOfNoCase(TTextRef<char16_t>* set,
                                      const IString& replacement) const override;
    P<IString> replaceAnyCharOfNoCase(TTextRef<char>* set,
                                      const IString& replacement) const override;
    P<IString> replaceAnyCharOfNoCase(TTextRef<char32_t>* set,
                                      const IString& replacement) const override;
    P<IString> replaceAnyCharOfNoCase(TTextRef<char16_t>* set, uint32_t replacement) const override;
    P<IString> replaceAnyCharOfNoCase(TTextRef<char>* set, uint32_t replacement) const override;
    P<IString> replaceAnyCharOfNoCase(TTextRef<char32_t>* set, uint32_t replacement) const override;
    P<IString> toLower() const override;
    P<IString> toUpper() const override;

    // Another string: by code points (-1, 0, 1). Anything else: by type name, and never equal.
    int32_t compareTo(const IBase* other) const override;

    // The encoding without a new reference; it lives as long as this string.
    const ICharEncoding* peekEncoding() const { return encoding.get(); }

protected:
    const uint8_t* data = nullptr;
    int32_t byteLength = 0;
    bool terminated = false;
    bool ownsBuffer = false;
    P<ICharEncoding> encoding;
    int32_t length = 0;

private:
    void init(const uint8_t* data, int32_t byteLength, int32_t length, bool terminated,
              const ICharEncoding* encoding, int32_t mode);
};

}  // namespace zimra
