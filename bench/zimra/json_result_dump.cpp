// Writes everything the JSON parser, the JSON printer and the variants answer for a few thousand generated
// documents, one line each, so that two builds can be compared with diff: trees (classes, values, string
// encodings), error classes and texts, the stream position after each parse, printed texts.
//   json_result_dump [COUNT] [FILES...]   COUNT generated documents (default 4000), then each file as input
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "zimra/CArray.h"
#include "zimra/CException.h"
#include "zimra/CJsonParser.h"
#include "zimra/CJsonPrinter.h"
#include "zimra/CVariantArray.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt32.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantMap.h"
#include "zimra/CVariantNull.h"
#include "zimra/CVariantString.h"
#include "zimra/CVariantUInt64.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string utf8(const String& text) {
    return zimra::toUtf8Text(text);
}

// A text with its encoding tag and null flag, so that a change of storage shows too.
std::string described(const String& text) {
    const uint32_t tag = text->getEncodingTag();
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((tag >> shift) & 0xFF);
    return out + (text->isNull() ? "!" : ":") + hex(utf8(text));
}

std::string bits(double value) {
    uint64_t pattern = 0;
    static_assert(sizeof pattern == sizeof value);
    std::memcpy(&pattern, &value, sizeof value);
    return std::to_string(pattern);
}

std::string canonical(const IVariant* v) {
    if (!v)
        return "~";
    std::string out = typeid(*v).name();
    out += '=';
    if (auto* map = cast<CVariantMap>(v)) {
        out += "{";
        P<CArray> keys = map->getKeys();
        for (int32_t i = 0; i < keys->getCount(); ++i) {
            const String key(cast<IString>(keys->get(i)));
            out += (i ? "," : "") + described(key) + ":" + canonical(map->get(key).get());
        }
        return out + "}";
    }
    if (auto* array = cast<CVariantArray>(v)) {
        out += "[";
        for (int32_t i = 0; i < array->size(); ++i)
            out += (i ? "," : "") + canonical(array->get(i).get());
        return out + "]";
    }
    if (auto* s = cast<CVariantString>(v))
        return out + described(s->getValue());
    if (auto* n = cast<CVariantInt32>(v))
        return out + std::to_string(n->getValue());
    if (auto* n = cast<CVariantInt64>(v))
        return out + std::to_string(n->getValue());
    if (auto* n = cast<CVariantUInt64>(v))
        return out + std::to_string(n->getValue());
    if (auto* n = cast<CVariantDouble>(v))
        return out + bits(n->getValue());
    if (auto* b = cast<CVariantBoolean>(v))
        return out + (b->getValue() ? "1" : "0");
    return out;
}

// Everything a parse answers: the tree or the error, the stream position, and both printed forms of the tree.
std::string parseAll(CJsonParser& parser, const String& text) {
    std::string out;
    P<IVariant> tree;
    try {
        tree = parser.parse(text);
        out = "ok " + canonical(tree.get());
    } catch (const CException& error) {
        out = std::string("error ") + typeid(error).name() + " " + described(error.getDescription()) + " " +
              described(error.getMessage());
    } catch (const std::exception& error) {
        out = std::string("std ") + typeid(error).name() + " " + error.what();
    }
    const P<CPeekableInStream>& stream = parser.getStream();
    out += " pos=" + (stream ? std::to_string(stream->getPosition()) : std::string("none"));
    if (tree) {
        out += " text=" + described(tree->toText());
        out += " clone=" + canonical(tree->clone().get());
        for (bool pretty : {false, true})
            out += " print=" + described(CJsonPrinter(pretty).print(tree));
    }
    return out;
}

class Generator {
public:
    explicit Generator(uint64_t seed) : random(seed) {}

    uint64_t below(uint64_t n) { return random() % n; }
    bool chance(int percent) { return below(100) < static_cast<uint64_t>(percent); }

    std::string blanks() {
        static const char* const kBlanks[] = {"", "", "", " ", "\n", "\t", "\r\n  ", " \t "};
        return kBlanks[below(8)];
    }

    std::string stringBody() {
        static const char* const kPieces[] = {
            "abc", "disc", " ", "\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u0041", "\\u00e9",
            "\\U00E9", "\\ud83d\\udd25", "\\ud800", "\\udc00x", "\\u0000", "\\u001f", "\\uFFFF", "\xC3\xA9",
            "\xCE\xBA\xCE\xB1", "\xE9\x9F\xB3", "\xF0\x9F\x94\xA5", "\t", "\x01", "'", "{", "]", ",", ":",
            "\x7F", "0123456789", "\\u12G4", "\\x"};
        std::string out;
        // Broken escapes only now and then, so that most documents get past them.
        for (uint64_t n = below(6); n > 0; --n)
            out += kPieces[below(std::size(kPieces) - (chance(3) ? 0 : 2))];
        return out;
    }

    std::string number() {
        static const char* const kForms[] = {
            "0", "-0", "7", "-12", "123456789", "9223372036854775807", "-9223372036854775808",
            "9223372036854775808", "-9223372036854775809", "18446744073709551615", "18446744073709551616",
            "99999999999999999999999", "1.0", "3.000", "2.5", "-0.5", "0.1", "1.", "-.5", "1e", "1e+", "1E-",
            "25e1", "7E+1", "4e0", "1e-0", "1e-1", "5E-1", "1e400", "-1e400", "1e-400", "0e999999",
            "1e99999999999999999999", "3.141592653589793", "2.2250738585072014e-308", "5e-324",
            "1.7976931348623157e308", "123456.789", "0.000001", "100000000000000000000.0", "12e1", "1.5e1",
            "922337203685477580.7e1", "1.25e2", "0.0e5", "-0.0", "00", "01", "-", "--1", "0x10", "1.2.3"};
        if (chance(40)) {
            // Random digits in a random form.
            std::string out = chance(30) ? "-" : "";
            out += std::to_string(random() >> below(64));
            if (chance(40))
                out += "." + std::to_string(below(100000));
            if (chance(30))
                out += std::string(chance(50) ? "e" : "E") + (chance(30) ? "-" : chance(30) ? "+" : "") +
                       std::to_string(below(40));
            return out;
        }
        return kForms[below(std::size(kForms))];
    }

    std::string key() {
        static const char* const kKeys[] = {"id", "name", "a", "ab", "b", "", "B", "\xC3\xA9", "\xF0\x9F\x94\xA5",
                                            "\\ud83d\\udd25", "\\uffff", "\xEF\xBF\xBF", "\\u0000", "a\\u0000b",
                                            "\\ud800", "z", "Name", "\\\"q\\\""};
        if (chance(80))
            return kKeys[below(std::size(kKeys))];
        return stringBody();
    }

    std::string value(int depth) {
        const uint64_t kind = depth > 5 ? below(6) : below(9);
        switch (kind) {
        case 0:
            return "\"" + stringBody() + "\"";
        case 1:
        case 2:
            return number();
        case 3: {
            static const char* const kWords[] = {"true", "false", "null", "NULL", "Null", "nULl", "TRUE", "tru",
                                                 "falsy", "nul", "True", "False"};
            return kWords[below(chance(5) ? std::size(kWords) : 6)];
        }
        case 4:
            return "\"" + stringBody() + "\"";
        case 5:
            return chance(50) ? "[]" : "{}";
        case 6:
        case 7:
            return chance(25) ? records(depth + 1) : array(depth + 1);
        default:
            return object(depth + 1);
        }
    }

    std::string array(int depth) {
        std::string out = "[" + blanks();
        for (uint64_t n = below(7), i = 0; i < n; ++i)
            out += (i ? "," + blanks() : "") + value(depth) + blanks();
        return out + "]";
    }

    // Objects that repeat the keys of the one before, now and then with a key left out, added, repeated,
    // moved or written another way.
    std::string records(int depth) {
        std::vector<std::string> keys;
        for (uint64_t n = 1 + below(chance(10) ? 40 : 8); n > 0; --n)
            keys.push_back(key());
        std::string out = "[" + blanks();
        for (uint64_t n = 2 + below(6), i = 0; i < n; ++i) {
            std::vector<std::string> these = keys;
            if (chance(20))
                these.erase(these.begin() + static_cast<std::ptrdiff_t>(below(these.size())));
            if (chance(20))
                these.push_back(chance(50) && !keys.empty() ? keys[below(keys.size())] : key());
            if (chance(15) && these.size() > 1)
                std::swap(these[0], these[these.size() - 1]);
            if (chance(10) && !these.empty())
                these[below(these.size())] += "\\n";
            out += (i ? "," + blanks() : "") + "{" + blanks();
            for (size_t k = 0; k < these.size(); ++k)
                out += (k ? "," + blanks() : "") + "\"" + these[k] + "\"" + blanks() + ":" + blanks() +
                       (depth > 3 ? number() : value(depth)) + blanks();
            out += "}";
        }
        return out + "]";
    }

    std::string object(int depth) {
        std::string out = "{" + blanks();
        // Now and then an object with many members, whose map stores them differently.
        const uint64_t count = depth < 3 && chance(4) ? 30 + below(60) : below(7);
        for (uint64_t n = count, i = 0; i < n; ++i)
            out += (i ? "," + blanks() : "") + "\"" + key() + "\"" + blanks() + ":" + blanks() + value(depth) +
                   blanks();
        return out + "}";
    }

    std::string document() {
        std::string out;
        static const char* const kPrefixes[] = {"", "", "", "", "\xEF\xBB\xBF", "while(1);", "  \n", "x"};
        out += kPrefixes[below(std::size(kPrefixes))];
        out += chance(50) ? object(0) : array(0);
        static const char* const kSuffixes[] = {"", "", "", " ", "\n", "] garbage {", ",", "}"};
        out += kSuffixes[below(std::size(kSuffixes))];
        // Some documents are broken: cut short, a character dropped, put in or replaced.
        if (chance(30)) {
            for (uint64_t n = 1 + below(3); n > 0 && !out.empty(); --n) {
                static const char kNoise[] = "{}[]\",:\\ 0-.eEtfnu\x01\xC3";
                const size_t at = below(out.size());
                switch (below(4)) {
                case 0:
                    out.resize(at);
                    break;
                case 1:
                    out.erase(at, 1);
                    break;
                case 2:
                    out.insert(at, 1, kNoise[below(sizeof kNoise - 1)]);
                    break;
                default:
                    out[at] = kNoise[below(sizeof kNoise - 1)];
                }
            }
        }
        return out;
    }

private:
    std::mt19937_64 random;
};

// The text in each of the encodings a parse may be handed.
std::vector<std::pair<std::string, String>> encodings(const std::string& bytes) {
    std::vector<std::pair<std::string, String>> out;
    try {
        const String text = fromUTF8(bytes.data(), static_cast<int32_t>(bytes.size()));
        out.emplace_back("utf8", text);
        const String wide = toWCharEncoded(text);
        out.emplace_back("utf16", fromWChar(reinterpret_cast<const char16_t*>(wide->getData()),
                                            wide->getByteLength() / 2));
    } catch (const std::exception& error) {
        std::cout << "  not text: " << error.what() << "\n";
    }
    return out;
}

void dumpDocument(const std::string& bytes) {
    std::cout << "doc " << hex(bytes) << "\n";
    for (const auto& [name, text] : encodings(bytes)) {
        CJsonParser plain;
        CJsonParser byForm(true);
        std::cout << "  " << name << " " << parseAll(plain, text) << "\n";
        std::cout << "  " << name << " byform " << parseAll(byForm, text) << "\n";
        // The same parser again, after whatever the first parse left behind.
        std::cout << "  " << name << " again " << parseAll(plain, text) << "\n";
    }
}

// Classes the framework does not know: a subclass of a string, and a variant of no JSON kind.
class CSubclassedText : public CVariantString {
public:
    using CVariantString::CVariantString;
};

class CUnknownVariant : public CObject, public virtual IVariant {
public:
    String toText() const override { return String("unknown"); }
    P<IVariant> clone() const override { return create<CUnknownVariant>(); }
};

// Trees made through the variants' own interface: kinds the parser never makes, null places, replaced and
// removed keys, numbers JSON cannot carry.
void dumpBuiltTree(Generator& generator, int index) {
    P<CVariantMap> map = create<CVariantMap>();
    P<CVariantArray> array = create<CVariantArray>();
    const double kDoubles[] = {0.0, -0.0, 2.0, 1e21, 1e-7, 0.1, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::nan(""), 5e-324, 123456.789, -1e100};
    for (uint64_t n = generator.below(12); n > 0; --n) {
        switch (generator.below(9)) {
        case 0:
            array->add(create<CVariantInt32>(static_cast<int32_t>(generator.below(1u << 31)) - (1 << 30)));
            break;
        case 1:
            array->add(create<CVariantUInt64>(std::numeric_limits<uint64_t>::max() - generator.below(3)));
            break;
        case 2:
            array->add(create<CVariantDouble>(kDoubles[generator.below(std::size(kDoubles))]));
            break;
        case 3:
            array->add(P<IVariant>());
            break;
        case 4:
            array->add(create<CVariantNull>());
            break;
        case 5:
            array->add(map);
            break;
        case 6:
            array->add(generator.chance(50) ? P<IVariant>(create<CSubclassedText>(String("sub")))
                                            : P<IVariant>(create<CUnknownVariant>()));
            break;
        default: {
            const std::string body = generator.stringBody();
            array->add(create<CVariantString>(fromUTF8(body.data(), static_cast<int32_t>(body.size()))));
        }
        }
    }
    for (uint64_t n = generator.below(10); n > 0; --n) {
        const std::string keyText = generator.key();
        const String key = fromUTF8(keyText.data(), static_cast<int32_t>(keyText.size()));
        switch (generator.below(8)) {
        case 0:
            map->set(key, P<IVariant>());
            break;
        case 1:
            map->setDouble(key, kDoubles[generator.below(std::size(kDoubles))]);
            break;
        case 2:
            map->setInt64(key, static_cast<int64_t>(generator.below(1000)) - 500);
            break;
        case 3:
            map->remove(key);
            break;
        case 4:
            map->setBool(key, generator.chance(50));
            break;
        case 5:
            map->set(toWCharEncoded(key), create<CVariantInt32>(7));
            break;
        case 6:
            map->set(key, generator.chance(50) ? P<IVariant>(create<CSubclassedText>(key))
                                               : P<IVariant>(create<CUnknownVariant>()));
            break;
        default:
            map->setString(key, key);
        }
    }
    P<CVariantArray> top = create<CVariantArray>();
    top->add(array);
    top->add(map);
    std::cout << "tree " << index << " " << canonical(top.get()) << " text=" << described(top->toText());
    for (bool pretty : {false, true})
        std::cout << " print=" << described(CJsonPrinter(pretty).print(top));
    std::cout << " map=" << described(CJsonPrinter(false).print(map));
    std::cout << " getters=" << map->getBool(u"a", true) << map->getDouble(u"a", 1.5) << map->getInt64(u"a", 9)
              << described(map->getString(u"a", String(u"-"))) << map->has(u"ab") << (map->getMap(u"b", nullptr) ? 1 : 0);
    const std::string body = generator.stringBody();
    std::cout << " escape=" << described(CJsonPrinter::escape(fromUTF8(body.data(), static_cast<int32_t>(body.size()))))
              << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::stoi(argv[1]) : 4000;
    Generator generator(20261217);
    for (int i = 0; i < count; ++i)
        dumpDocument(generator.document());
    for (int i = 0; i < count / 4; ++i)
        dumpBuiltTree(generator, i);
    for (int i = 2; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The fuzz target's first byte picks the encoding; here both encodings are tried anyway.
        dumpDocument(bytes.empty() ? bytes : bytes.substr(1));
        dumpDocument(bytes);
    }
    return 0;
}
