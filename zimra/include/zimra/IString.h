// The framework's string interface: an immutable sequence of code points in one encoding.
#pragma once

#include <cstdint>

#include "zimra/ICharEncoding.h"
#include "zimra/IComparable.h"
#include "zimra/P.h"
#include "zimra/StringPos.h"
#include "zimra/TTextList.h"
#include "zimra/TTextRef.h"

namespace zimra {

class String;

// Every implementation is a CString over a byte buffer and one ICharEncoding. Strings never change
// after construction: an operation that yields other text returns a new string, so implementations
// are shared between handles and threads without locks. Lengths count characters (code points),
// byte lengths count bytes.
//
// Operations that take a text to look for or to put in accept it as zero-terminated UTF-16
// (const char16_t*), as zero-terminated Latin-1 (const char*: every byte is one code point) or as
// another string in any encoding; they compare code points, never bytes. A start is a StringPos of
// this string or a character index; (-1, -1) and the index -1 stand for the end. Positions and
// indexes outside the string are taken as the nearest end of it, so that no argument makes an
// operation read or write outside a buffer. The NoCase twins fold both sides to lower case with the
// simple one-to-one mappings of the Unicode table before they compare.
class IString : public IComparable {
public:
    // -1 gives (-1, -1); an index past the end gives the end, one below -1 the start.
    virtual StringPos getPosition(int32_t index) const = 0;
    // count characters on from pos (backwards when negative), stopping at either end.
    virtual StringPos advance(StringPos pos, int32_t count) const = 0;
    // Whether the encoding can walk backwards (every one but the code page).
    virtual bool canIterateBackward() const = 0;
    // The character at pos, moving pos past it; 0 at the end.
    virtual uint32_t getNext(StringPos& pos) const = 0;
    // The character before pos, moving pos back onto it; 0 at the start. A code-page string cannot
    // decode backwards and raises CMethodNotImplementedError.
    virtual uint32_t getPrevious(StringPos& pos) const = 0;
    // The character at an index or position; 0 where there is none.
    virtual uint32_t charAt(int32_t index) const = 0;
    virtual uint32_t charAt(StringPos pos) const = 0;
    // As charAt, with the index checked against the length.
    virtual uint32_t getCharAt(int32_t index) const = 0;
    virtual uint32_t getCharAt(StringPos pos) const = 0;
    // A hash of the code points, at most 0x7FFFFFFF; equal texts hash equal in any encoding.
    virtual uint32_t getHashCode() const = 0;

    // Three-way comparison by code points (-1, 0, 1) of up to count characters (-1: all) from start
    // with the whole other text.
    virtual int32_t compare(const char16_t* text, StringPos start, int32_t count) const = 0;
    virtual int32_t compare(const char16_t* text, int32_t start, int32_t count) const = 0;
    virtual int32_t compare(const char* text, StringPos start, int32_t count) const = 0;
    virtual int32_t compare(const char* text, int32_t start, int32_t count) const = 0;
    virtual int32_t compare(const IString& text, StringPos start, int32_t count) const = 0;
    virtual int32_t compare(const IString& text, int32_t start, int32_t count) const = 0;
    virtual int32_t compareNoCase(const char16_t* text, StringPos start, int32_t count) const = 0;
    virtual int32_t compareNoCase(const char16_t* text, int32_t start, int32_t count) const = 0;
    virtual int32_t compareNoCase(const char* text, StringPos start, int32_t count) const = 0;
    virtual int32_t compareNoCase(const char* text, int32_t start, int32_t count) const = 0;
    virtual int32_t compareNoCase(const IString& text, StringPos start, int32_t count) const = 0;
    virtual int32_t compareNoCase(const IString& text, int32_t start, int32_t count) const = 0;
    // The order of the current locale (wcscoll); the sign carries the result. A narrow text is
    // code-page text here.
    virtual int32_t collate(const char16_t* text) const = 0;
    virtual int32_t collate(const char* text) const = 0;
    virtual int32_t collate(const IString& text) const = 0;
    virtual int32_t collateNoCase(const char16_t* text) const = 0;
    virtual int32_t collateNoCase(const char* text) const = 0;
    virtual int32_t collateNoCase(const IString& text) const = 0;
    // compare gives 0.
    virtual bool equals(const char16_t* text, StringPos start, int32_t count) const = 0;
    virtual bool equals(const char16_t* text, int32_t start, int32_t count) const = 0;
    virtual bool equals(const char* text, StringPos start, int32_t count) const = 0;
    virtual bool equals(const char* text, int32_t start, int32_t count) const = 0;
    virtual bool equals(const IString& text, StringPos start, int32_t count) const = 0;
    virtual bool equals(const IString& text, int32_t start, int32_t count) const = 0;
    virtual bool equalsNoCase(const char16_t* text, StringPos start, int32_t count) const = 0;
    virtual bool equalsNoCase(const char16_t* text, int32_t start, int32_t count) const = 0;
    virtual bool equalsNoCase(const char* text, StringPos start, int32_t count) const = 0;
    virtual bool equalsNoCase(const char* text, int32_t start, int32_t count) const = 0;
    virtual bool equalsNoCase(const IString& text, StringPos start, int32_t count) const = 0;
    virtual bool equalsNoCase(const IString& text, int32_t start, int32_t count) const = 0;
    // The whole text occurs here beginning at start.
    virtual bool matchesAt(const char16_t* text, StringPos start) const = 0;
    virtual bool matchesAt(const char16_t* text, int32_t start) const = 0;
    virtual bool matchesAt(const char* text, StringPos start) const = 0;
    virtual bool matchesAt(const char* text, int32_t start) const = 0;
    virtual bool matchesAt(const IString& text, StringPos start) const = 0;
    virtual bool matchesAt(const IString& text, int32_t start) const = 0;
    virtual bool matchesAtNoCase(const char16_t* text, StringPos start) const = 0;
    virtual bool matchesAtNoCase(const char16_t* text, int32_t start) const = 0;
    virtual bool matchesAtNoCase(const char* text, StringPos start) const = 0;
    virtual bool matchesAtNoCase(const char* text, int32_t start) const = 0;
    virtual bool matchesAtNoCase(const IString& text, StringPos start) const = 0;
    virtual bool matchesAtNoCase(const IString& text, int32_t start) const = 0;
    virtual bool endsWith(const char16_t* text) const = 0;
    virtual bool endsWith(const char* text) const = 0;
    virtual bool endsWith(const IString& text) const = 0;
    virtual bool endsWithNoCase(const char16_t* text) const = 0;
    virtual bool endsWithNoCase(const char* text) const = 0;
    virtual bool endsWithNoCase(const IString& text) const = 0;

    // The first occurrence at or after start; (-1, -1) when there is none. An empty text is found
    // at start itself.
    virtual StringPos find(uint32_t ch, StringPos start) const = 0;
    virtual StringPos find(uint32_t ch, int32_t start) const = 0;
    virtual StringPos find(const char16_t* text, StringPos start) const = 0;
    virtual StringPos find(const char16_t* text, int32_t start) const = 0;
    virtual StringPos find(const char* text, StringPos start) const = 0;
    virtual StringPos find(const char* text, int32_t start) const = 0;
    virtual StringPos find(const IString& text, StringPos start) const = 0;
    virtual StringPos find(const IString& text, int32_t start) const = 0;
    virtual StringPos findNoCase(uint32_t ch, StringPos start) const = 0;
    virtual StringPos findNoCase(uint32_t ch, int32_t start) const = 0;
    virtual StringPos findNoCase(const char16_t* text, StringPos start) const = 0;
    virtual StringPos findNoCase(const char16_t* text, int32_t start) const = 0;
    virtual StringPos findNoCase(const char* text, StringPos start) const = 0;
    virtual StringPos findNoCase(const char* text, int32_t start) const = 0;
    virtual StringPos findNoCase(const IString& text, StringPos start) const = 0;
    virtual StringPos findNoCase(const IString& text, int32_t start) const = 0;

    // The earliest place where any entry of a list (on a tie: the earlier entry) or any member of a
    // character set occurs at or after start. whichOut, when given, receives the entry's or
    // member's index, or -1.
    virtual StringPos findFirstOf(TTextList<const char16_t*>& list, StringPos start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextList<const char16_t*>& list, int32_t start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextList<const char*>& list, StringPos start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextList<const char*>& list, int32_t start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextList<String>& list, StringPos start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextList<String>& list, int32_t start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextRef<char16_t>* set, StringPos start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextRef<char16_t>* set, int32_t start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextRef<char>* set, StringPos start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextRef<char>* set, int32_t start, int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextRef<char32_t>* set, StringPos start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOf(TTextRef<char32_t>* set, int32_t start,
                                  int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextList<const char16_t*>& list, StringPos start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextList<const char16_t*>& list, int32_t start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextList<const char*>& list, StringPos start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextList<const char*>& list, int32_t start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextList<String>& list, StringPos start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextList<String>& list, int32_t start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextRef<char16_t>* set, StringPos start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextRef<char16_t>* set, int32_t start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextRef<char>* set, StringPos start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextRef<char>* set, int32_t start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextRef<char32_t>* set, StringPos start,
                                        int32_t* whichOut) const = 0;
    virtual StringPos findFirstOfNoCase(TTextRef<char32_t>* set, int32_t start,
                                        int32_t* whichOut) const = 0;

    // The last occurrence that begins at or before start (-1: anywhere).
    virtual StringPos findLast(const char16_t* text, StringPos start) const = 0;
    virtual StringPos findLast(const char16_t* text, int32_t start) const = 0;
    virtual StringPos findLast(const char* text, StringPos start) const = 0;
    virtual StringPos findLast(const char* text, int32_t start) const = 0;
    virtual StringPos findLast(const IString& text, StringPos start) const = 0;
    virtual StringPos findLast(const IString& text, int32_t start) const = 0;
    virtual StringPos findLast(uint32_t ch, StringPos start) const = 0;
    virtual StringPos findLast(uint32_t ch, int32_t start) const = 0;
    virtual StringPos findLastNoCase(const char16_t* text, StringPos start) const = 0;
    virtual StringPos findLastNoCase(const char16_t* text, int32_t start) const = 0;
    virtual StringPos findLastNoCase(const char* text, StringPos start) const = 0;
    virtual StringPos findLastNoCase(const char* text, int32_t start) const = 0;
    virtual StringPos findLastNoCase(const IString& text, StringPos start) const = 0;
    virtual StringPos findLastNoCase(const IString& text, int32_t start) const = 0;
    virtual StringPos findLastNoCase(uint32_t ch, StringPos start) const = 0;
    virtual StringPos findLastNoCase(uint32_t ch, int32_t start) const = 0;

    // The latest place at or before start where any entry or member occurs (on a tie: the earlier
    // entry).
    virtual StringPos findLastOf(TTextList<const char16_t*>& list, StringPos start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextList<const char16_t*>& list, int32_t start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextList<const char*>& list, StringPos start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextList<const char*>& list, int32_t start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextList<String>& list, StringPos start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextList<String>& list, int32_t start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextRef<char16_t>* set, StringPos start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextRef<char16_t>* set, int32_t start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextRef<char>* set, StringPos start, int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextRef<char>* set, int32_t start, int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextRef<char32_t>* set, StringPos start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOf(TTextRef<char32_t>* set, int32_t start,
                                 int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextList<const char16_t*>& list, StringPos start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextList<const char16_t*>& list, int32_t start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextList<const char*>& list, StringPos start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextList<const char*>& list, int32_t start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextList<String>& list, StringPos start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextList<String>& list, int32_t start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextRef<char16_t>* set, StringPos start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextRef<char16_t>* set, int32_t start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextRef<char>* set, StringPos start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextRef<char>* set, int32_t start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextRef<char32_t>* set, StringPos start,
                                       int32_t* whichOut) const = 0;
    virtual StringPos findLastOfNoCase(TTextRef<char32_t>* set, int32_t start,
                                       int32_t* whichOut) const = 0;

    // A view of [from, to) that shares this string's bytes and keeps it alive; an end of (-1, -1)
    // or -1 is the end of this string.
    virtual String slice(StringPos from, StringPos to) const = 0;
    virtual String slice(int32_t from, int32_t to) const = 0;

    // New strings with a text put in: at the end, at the start, or in place of count characters
    // (-1: all the rest) from start. A character this string's encoding cannot store makes the
    // result UTF-8.
    virtual P<IString> append(const char16_t* text) const = 0;
    virtual P<IString> append(const char* text) const = 0;
    virtual P<IString> append(const IString& text) const = 0;
    virtual P<IString> prepend(const char16_t* text) const = 0;
    virtual P<IString> prepend(const char* text) const = 0;
    virtual P<IString> prepend(const IString& text) const = 0;
    virtual P<IString> replaceRange(StringPos start, int32_t count, const char16_t* text) const = 0;
    virtual P<IString> replaceRange(int32_t start, int32_t count, const char16_t* text) const = 0;
    virtual P<IString> replaceRange(StringPos start, int32_t count, const char* text) const = 0;
    virtual P<IString> replaceRange(int32_t start, int32_t count, const char* text) const = 0;
    virtual P<IString> replaceRange(StringPos start, int32_t count, const IString& text) const = 0;
    virtual P<IString> replaceRange(int32_t start, int32_t count, const IString& text) const = 0;

    // The text from cursor up to the next delimiter, as a view of this string; the cursor moves
    // past the delimiter, or to (-1, -1) after the last token. A cursor of (-1, -1) gives the null
    // String. An empty delimiter gives an empty token and leaves the cursor where it was.
    virtual String nextToken(StringPos& cursor, const char16_t* delimiter) const = 0;
    virtual String nextToken(StringPos& cursor, const char* delimiter) const = 0;
    virtual String nextToken(StringPos& cursor, const IString& delimiter) const = 0;
    virtual String nextToken(StringPos& cursor, uint32_t delimiter) const = 0;
    virtual String nextTokenNoCase(StringPos& cursor, const char16_t* delimiter) const = 0;
    virtual String nextTokenNoCase(StringPos& cursor, const char* delimiter) const = 0;
    virtual String nextTokenNoCase(StringPos& cursor, const IString& delimiter) const = 0;
    virtual String nextTokenNoCase(StringPos& cursor, uint32_t delimiter) const = 0;
    virtual String nextTokenAtAnyOf(StringPos& cursor, TTextList<const char16_t*>& list,
                                    int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOf(StringPos& cursor, TTextList<const char*>& list,
                                    int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOf(StringPos& cursor, TTextList<String>& list,
                                    int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOf(StringPos& cursor, TTextRef<char16_t>* set,
                                    int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOf(StringPos& cursor, TTextRef<char>* set,
                                    int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOf(StringPos& cursor, TTextRef<char32_t>* set,
                                    int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextList<const char16_t*>& list,
                                          int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextList<const char*>& list,
                                          int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextList<String>& list,
                                          int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextRef<char16_t>* set,
                                          int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextRef<char>* set,
                                          int32_t* whichOut) const = 0;
    virtual String nextTokenAtAnyOfNoCase(StringPos& cursor, TTextRef<char32_t>* set,
                                          int32_t* whichOut) const = 0;

    // Non-overlapping occurrences, taken from left to right. An empty text counts 0.
    virtual int32_t count(const char16_t* text) const = 0;
    virtual int32_t count(const char* text) const = 0;
    virtual int32_t count(const IString& text) const = 0;
    virtual int32_t count(uint32_t ch) const = 0;
    virtual int32_t countNoCase(const char16_t* text) const = 0;
    virtual int32_t countNoCase(const char* text) const = 0;
    virtual int32_t countNoCase(const IString& text) const = 0;
    virtual int32_t countNoCase(uint32_t ch) const = 0;
    virtual int32_t countAnyOf(TTextList<const char16_t*>& list) const = 0;
    virtual int32_t countAnyOf(TTextList<const char*>& list) const = 0;
    virtual int32_t countAnyOf(TTextList<String>& list) const = 0;
    virtual int32_t countAnyCharOf(TTextRef<char16_t>* set) const = 0;
    virtual int32_t countAnyCharOf(TTextRef<char>* set) const = 0;
    virtual int32_t countAnyCharOf(TTextRef<char32_t>* set) const = 0;
    virtual int32_t countAnyOfNoCase(TTextList<const char16_t*>& list) const = 0;
    virtual int32_t countAnyOfNoCase(TTextList<const char*>& list) const = 0;
    virtual int32_t countAnyOfNoCase(TTextList<String>& list) const = 0;
    virtual int32_t countAnyCharOfNoCase(TTextRef<char16_t>* set) const = 0;
    virtual int32_t countAnyCharOfNoCase(TTextRef<char>* set) const = 0;
    virtual int32_t countAnyCharOfNoCase(TTextRef<char32_t>* set) const = 0;

    // A view without the leading and/or trailing run of one character or of the members of a set;
    // an empty Latin-1 string when nothing is left.
    virtual P<IString> trim(uint32_t ch) const = 0;
    virtual P<IString> trimNoCase(uint32_t ch) const = 0;
    virtual P<IString> trimStart(uint32_t ch) const = 0;
    virtual P<IString> trimStartNoCase(uint32_t ch) const = 0;
    virtual P<IString> trimEnd(uint32_t ch) const = 0;
    virtual P<IString> trimEndNoCase(uint32_t ch) const = 0;
    virtual P<IString> trim(TTextRef<char16_t>* set) const = 0;
    virtual P<IString> trim(TTextRef<char>* set) const = 0;
    virtual P<IString> trim(TTextRef<char32_t>* set) const = 0;
    virtual P<IString> trimNoCase(TTextRef<char16_t>* set) const = 0;
    virtual P<IString> trimNoCase(TTextRef<char>* set) const = 0;
    virtual P<IString> trimNoCase(TTextRef<char32_t>* set) const = 0;
    virtual P<IString> trimStart(TTextRef<char16_t>* set) const = 0;
    virtual P<IString> trimStart(TTextRef<char>* set) const = 0;
    virtual P<IString> trimStart(TTextRef<char32_t>* set) const = 0;
    virtual P<IString> trimStartNoCase(TTextRef<char16_t>* set) const = 0;
    virtual P<IString> trimStartNoCase(TTextRef<char>* set) const = 0;
    virtual P<IString> trimStartNoCase(TTextRef<char32_t>* set) const = 0;
    virtual P<IString> trimEnd(TTextRef<char16_t>* set) const = 0;
    virtual P<IString> trimEnd(TTextRef<char>* set) const = 0;
    virtual P<IString> trimEnd(TTextRef<char32_t>* set) const = 0;
    virtual P<IString> trimEndNoCase(TTextRef<char16_t>* set) const = 0;
    virtual P<IString> trimEndNoCase(TTextRef<char>* set) const = 0;
    virtual P<IString> trimEndNoCase(TTextRef<char32_t>* set) const = 0;

    // Every non-overlapping occurrence, from left to right, replaced; this string itself when
    // nothing occurs or when the text to find is empty. The NoCase forms fold only the matching.
    virtual P<IString> replaceAll(const char16_t* find, const char16_t* replacement) const = 0;
    virtual P<IString> replaceAll(const char* find, const char* replacement) const = 0;
    virtual P<IString> replaceAll(const IString& find, const IString& replacement) const = 0;
    virtual P<IString> replaceAll(uint32_t find, uint32_t replacement) const = 0;
    virtual P<IString> replaceAllNoCase(const char16_t* find,
                                        const char16_t* replacement) const = 0;
    virtual P<IString> replaceAllNoCase(const char* find, const char* replacement) const = 0;
    virtual P<IString> replaceAllNoCase(const IString& find, const IString& replacement) const = 0;
    virtual P<IString> replaceAllNoCase(uint32_t find, uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyOf(TTextList<const char16_t*>& list,
                                    const char16_t* replacement) const = 0;
    virtual P<IString> replaceAnyOf(TTextList<const char*>& list,
                                    const char* replacement) const = 0;
    virtual P<IString> replaceAnyOf(TTextList<String>& list, const IString& replacement) const = 0;
    virtual P<IString> replaceAnyCharOf(TTextRef<char16_t>* set,
                                        const IString& replacement) const = 0;
    virtual P<IString> replaceAnyCharOf(TTextRef<char>* set, const IString& replacement) const = 0;
    virtual P<IString> replaceAnyCharOf(TTextRef<char32_t>* set,
                                        const IString& replacement) const = 0;
    virtual P<IString> replaceAnyCharOf(TTextRef<char16_t>* set, uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyCharOf(TTextRef<char>* set, uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyCharOf(TTextRef<char32_t>* set, uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyOfNoCase(TTextList<const char16_t*>& list,
                                          const char16_t* replacement) const = 0;
    virtual P<IString> replaceAnyOfNoCase(TTextList<const char*>& list,
                                          const char* replacement) const = 0;
    virtual P<IString> replaceAnyOfNoCase(TTextList<String>& list,
                                          const IString& replacement) const = 0;
    virtual P<IString> replaceAnyCharOfNoCase(TTextRef<char16_t>* set,
                                              const IString& replacement) const = 0;
    virtual P<IString> replaceAnyCharOfNoCase(TTextRef<char>* set,
                                              const IString& replacement) const = 0;
    virtual P<IString> replaceAnyCharOfNoCase(TTextRef<char32_t>* set,
                                              const IString& replacement) const = 0;
    virtual P<IString> replaceAnyCharOfNoCase(TTextRef<char16_t>* set,
                                              uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyCharOfNoCase(TTextRef<char>* set, uint32_t replacement) const = 0;
    virtual P<IString> replaceAnyCharOfNoCase(TTextRef<char32_t>* set,
                                              uint32_t replacement) const = 0;

    // Every character mapped by the simple one-to-one case mappings; this string itself when no
    // character changes. A mapped character this encoding cannot store makes the result UTF-8.
    virtual P<IString> toLower() const = 0;
    virtual P<IString> toUpper() const = 0;

    // True only for the shared null strings that stand for "no text".
    virtual bool isNull() const = 0;
    virtual uint32_t getEncodingTag() const = 0;
    virtual bool isEncoding(uint32_t tag) const = 0;
    virtual P<ICharEncoding> getEncoding() const = 0;
    virtual int32_t getLength() const = 0;
    virtual bool isEmpty() const = 0;
    // Whether the encoding's zero character follows the text directly in the buffer.
    virtual bool isNullTerminated() const = 0;
    // This string when it is zero-terminated, else a terminated copy in the same encoding.
    virtual P<IString> toNullTerminated() const = 0;
    virtual const uint8_t* getData() const = 0;
    virtual int32_t getByteLength() const = 0;

protected:
    IString() = default;
};

}  // namespace zimra
