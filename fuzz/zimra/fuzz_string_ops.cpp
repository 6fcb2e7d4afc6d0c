// Fuzz target: arbitrary bytes as strings in every encoding, searched, compared, cut, replaced,
// trimmed, counted and case-mapped with arbitrary positions, counts and arguments; search results
// are checked against std::u32string's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zimra/CCharIterator.h"
#include "zimra/CException.h"
#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace {

using zimra::String;
using zimra::StringPos;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    uint8_t byte() { return at < size ? data[at++] : 0; }
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Small values most of the time, so that positions land inside the text as often as outside.
    int32_t index() {
        const uint8_t kind = byte();
        if (kind < 200)
            return kind % 40 - 1;
        return int32();
    }
    std::string bytes(size_t n) {
        n = n < size - at ? n : size - at;
        std::string out(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return out;
    }
};

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

String decode(const std::string& raw, uint8_t encoding) {
    const int32_t n = static_cast<int32_t>(raw.size());
    switch (encoding % 5) {
    case 0:
        return zimra::fromUTF8(raw.data(), n);
    case 1:
        return zimra::fromUTF16(raw.data(), n);
    case 2: {
        std::vector<char32_t> units(raw.size() / 4 + 1, 0);
        std::memcpy(units.data(), raw.data(), raw.size() / 4 * 4);
        return zimra::fromUTF32(units.data(), static_cast<int32_t>(raw.size() / 4));
    }
    case 3:
        return zimra::fromLatin1(raw.data(), n);
    default:
        return zimra::fromCodePage(raw.data(), n);
    }
}

std::u32string codePoints(const String& s) {
    std::u32string out;
    zimra::CCharIterator it;
    it.start(*s);
    while (it.step())
        out.push_back(static_cast<char32_t>(it.getChar()));
    return out;
}

// A string's fields must describe its text exactly.
void checkString(const String& s) {
    check(s->getByteLength() >= 0);
    check(static_cast<size_t>(s->getLength()) == codePoints(s).size());
}

// Results made from positions that do not belong to the string (in range, but with an index that
// does not match the byte offset) cannot know their character count; they must still stay inside
// their bytes.
void checkBounded(const String& s) {
    check(s->getByteLength() >= 0 && s->getLength() >= 0);
    codePoints(s);
}

void checkFound(const String& s, StringPos p) {
    check(p == zimra::kStringEnd ||
          (p.index >= 0 && p.index <= s->getLength() && p.byteOffset >= 0 &&
           p.byteOffset <= s->getByteLength()));
}

std::u16string units(const std::u32string& text) {
    std::u16string out;
    for (char32_t c : text) {
        if (c == 0)
            break;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// Whether the zero-terminated UTF-16 form of a text holds all of it.
bool fitsUtf16(const std::u32string& text) {
    for (char32_t c : text) {
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return false;
    }
    return true;
}

void exercise(const String& s, const String& needle, const String& other, Reader& in) {
    const std::u32string text = codePoints(s);
    const std::u32string wanted = codePoints(needle);
    const std::u16string wide = units(wanted);
    const std::string narrow(wanted.size(), 'x');
    const int32_t start = in.index();
    const StringPos raw{in.int32(), in.int32()};

    // Searches, checked against std::u32string where the start lies in the text.
    const StringPos found = s->find(*needle, start);
    checkFound(s, found);
    if (start >= 0 && start <= s->getLength()) {
        const size_t expected = text.find(wanted, static_cast<size_t>(start));
        check(expected == std::u32string::npos ? found == zimra::kStringEnd
                                               : found.index == static_cast<int32_t>(expected));
    }
    const StringPos last = s->findLast(wide.c_str(), start);
    checkFound(s, last);
    if (start >= -1 && start <= s->getLength() && fitsUtf16(wanted)) {
        const size_t expected =
            text.rfind(wanted, start < 0 ? std::u32string::npos : static_cast<size_t>(start));
        check(expected == std::u32string::npos ? last == zimra::kStringEnd
                                               : last.index == static_cast<int32_t>(expected));
    }
    checkFound(s, s->findNoCase(wide.c_str(), raw));
    checkFound(s, s->findLastNoCase(*needle, raw));
    checkFound(s, s->find(static_cast<uint32_t>(raw.index), raw));
    checkFound(s, s->findLastNoCase(static_cast<uint32_t>(raw.byteOffset), start));

    int32_t which = 0;
    zimra::TTextRef<char16_t> set16{wide.c_str(), -1};
    zimra::TTextRef<char> set8{narrow.c_str(), -1};
    std::u32string wanted32 = wanted;
    zimra::TTextRef<char32_t> set32{wanted32.c_str(), static_cast<int32_t>(wanted32.size())};
    checkFound(s, s->findFirstOf(&set16, raw, &which));
    checkFound(s, s->findLastOfNoCase(&set32, start, &which));
    String entries[] = {needle, other, String(u"")};
    zimra::TTextList<String> list{entries, 3};
    checkFound(s, s->findFirstOfNoCase(list, start, &which));
    checkFound(s, s->findLastOf(list, raw, &which));

    // Comparisons.
    s->compare(*other, raw, in.index());
    s->compareNoCase(wide.c_str(), start, in.index());
    s->equalsNoCase(*needle, raw, -1);
    s->matchesAt(*needle, start);
    s->endsWithNoCase(*other);
    s->collateNoCase(*needle);

    // Positions and slices from anything.
    StringPos cursor = raw;
    s->getNext(cursor);
    try {
        cursor = raw;
        s->getPrevious(cursor);
    } catch (const zimra::CException&) {
    }
    s->charAt(raw);
    s->getCharAt(start);
    checkFound(s, s->advance(raw, in.index()));
    checkBounded(s->slice(raw, StringPos{in.int32(), in.int32()}));
    checkString(s->slice(start, in.index()));

    // Building and cutting.
    checkBounded(String(s->replaceRange(raw, in.index(), *other)));
    checkString(String(s->replaceRange(s->getPosition(start), in.index(), *other)));
    checkString(String(s->replaceRange(start, in.index(), wide.c_str())));
    checkString(String(s->append(*needle)));
    checkString(String(s->prepend(narrow.c_str())));
    checkString(String(s->replaceAll(*needle, *other)));
    checkString(String(s->replaceAllNoCase(wide.c_str(), u"\U0001F600")));
    checkString(String(s->replaceAll(static_cast<uint32_t>(raw.index), static_cast<uint32_t>(raw.byteOffset))));
    checkString(String(s->replaceAnyOfNoCase(list, *other)));
    checkString(String(s->replaceAnyCharOf(&set32, static_cast<uint32_t>(start))));
    checkString(String(s->trimNoCase(&set16)));
    checkString(String(s->trimEnd(static_cast<uint32_t>(raw.index))));
    checkString(String(s->toUpper()));
    checkString(String(s->toLower()));
    s->count(*needle);
    s->countNoCase(static_cast<uint32_t>(start));
    s->countAnyOf(list);
    s->countAnyCharOfNoCase(&set8);

    const bool ownCursor = (raw.index & 1) == 0;
    StringPos token = ownCursor ? s->getPosition(start) : raw;
    for (int32_t i = 0; i <= s->getLength() + 1; ++i) {
        const String piece = i % 2 ? s->nextTokenNoCase(token, *needle)
                                   : s->nextTokenAtAnyOf(token, &set16, &which);
        if (piece->isNull())
            break;
        if (ownCursor)
            checkString(piece);
        else
            checkBounded(piece);
    }
    try {
        String::parseInt64(s, (start & 31) + 2);
    } catch (const zimra::CException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    Reader in{data, size};
    const uint8_t encodings = in.byte();
    const size_t needleSize = in.byte() % 24;
    const size_t otherSize = in.byte() % 16;
    const std::string needleBytes = in.bytes(needleSize);
    const std::string otherBytes = in.bytes(otherSize);
    Reader args{data, size, 0};
    try {
        String s = decode(in.bytes(size), encodings & 7);
        if (encodings & 0x80)
            s = s->slice(s->getLength() > 0 ? 1 : 0, -1);
        checkString(s);
        const String needle = decode(needleBytes, (encodings >> 3) & 7);
        const String other = decode(otherBytes, encodings >> 5);
        exercise(s, needle, other, args);
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
