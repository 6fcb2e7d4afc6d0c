// The clipboard and drag-and-drop bridge: framework data offered as MIME payloads and read back from them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "StreamTestSupport.h"
#include "testsupport/RunTool.h"
#include "zimra/CCastError.h"
#include "zimra/CConstArray.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Cast.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/CDataObjectToMultiFormatData.h"
#include "zimra/posix/CMultiFormatDataToDataObject.h"

using namespace zimra;
using namespace zimra::posix;
using streamtest::utf8;

namespace {

const char* const kUriList = "text/uri-list";
const char* const kText = "text/plain;charset=utf-8";

P<IBase> stringData(const std::string& value) {
    return P<IBase>(fromUTF8(value).getPointer());
}

P<IBase> uriEnum(const std::vector<std::string>& uris) {
    P<CConstArray> array = create<CConstArray>();
    for (const std::string& uri : uris)
        array->add(PC<IBase>(stringData(uri)));
    return P<IBase>(array->createEnum());
}

// A drag source with a fixed content type and formats.
class Source : public CObject, public virtual IMultiFormatData {
public:
    Source(std::string type, std::vector<std::pair<std::string, P<IBase>>> formats)
        : type(std::move(type)), formats(std::move(formats)) {}
    String getContentType() override { return fromUTF8(type); }
    bool hasFormat(const String& name) override { return getData(name) != nullptr; }
    P<IConstEnum> getFormats() override {
        P<CConstArray> names = create<CConstArray>();
        for (const auto& format : formats)
            names->add(PC<IBase>(stringData(format.first)));
        return names->createEnum();
    }
    P<IBase> getData(const String& name) override {
        for (const auto& format : formats) {
            if (format.first == utf8(name))
                return format.second;
        }
        return nullptr;
    }

private:
    std::string type;
    std::vector<std::pair<std::string, P<IBase>>> formats;
};

// Payloads as a drop from another program delivers them.
class Incoming : public CObject, public virtual IMimeData {
public:
    explicit Incoming(std::vector<std::pair<std::string, std::string>> payloads) : payloads(std::move(payloads)) {}
    int32_t getFormatCount() override { return static_cast<int32_t>(payloads.size()); }
    String getFormat(int32_t index) override { return fromUTF8(payloads[static_cast<size_t>(index)].first); }
    P<IMemoryBlock> getData(const String& format) override {
        for (const auto& payload : payloads) {
            if (payload.first == utf8(format))
                return create<CMemoryBlock>(static_cast<int32_t>(payload.second.size()), payload.second.data());
        }
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, std::string>> payloads;
};

std::vector<std::string> formatsOf(IMimeData& data) {
    std::vector<std::string> formats;
    for (int32_t i = 0; i < data.getFormatCount(); ++i)
        formats.push_back(utf8(data.getFormat(i)));
    return formats;
}

std::vector<std::string> namesOf(IMultiFormatData& data) {
    std::vector<std::string> names;
    for (P<IConstEnum> e = data.getFormats(); e->hasMoreElements();)
        names.push_back(utf8(String(cast<IString>(e->nextConst().get()))));
    return names;
}

std::vector<std::string> urisOf(const P<IBase>& data) {
    std::vector<std::string> uris;
    IConstEnum* e = checkedCast<IConstEnum>(data.get());
    for (e->reset(); e->hasMoreElements();)
        uris.push_back(utf8(String(cast<IString>(e->nextConst().get()))));
    return uris;
}

std::string payloadOf(IMimeData& data, const char* format) {
    P<IMemoryBlock> block = data.getData(String(format));
    return block ? streamtest::bytesOf(*block) : std::string("<none>");
}

std::string pointerFormat(const char* type, const char* format) {
    return std::string("zimra.objectPtr:contentType=") + type + "&format=" + format;
}

std::string pointerPayload(uint32_t pid, const void* address) {
    std::string bytes(12, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(pid >> (8 * i));
    const auto value = reinterpret_cast<uint64_t>(address);
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<size_t>(4 + i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

}  // namespace

TEST(CMultiFormatDataToDataObject, OffersFormatsByContent) {
    const struct {
        const char* name;
        std::string type;
        std::string format;
        P<IBase> data;
        std::vector<std::string> offered;
    } cases[] = {
        {"web address", "uri", "string", stringData("http://example.org/a?b"),
         {kText, pointerFormat("uri", "string")}},
        {"one file", "uri", "string", stringData("file:///tmp/a.iso"),
         {kUriList, kText, pointerFormat("uri", "string")}},
        {"three files", "multipleURIs", "stringEnum", uriEnum({"file:///a", "file:///b", "file:///c"}),
         {kUriList, pointerFormat("multipleURIs", "stringEnum")}},
        {"one file of many", "multipleURIs", "stringEnum", uriEnum({"file:///a"}),
         {kUriList, kText, pointerFormat("multipleURIs", "stringEnum")}},
        {"file and web", "multipleURIs", "stringEnum", uriEnum({"file:///a", "http://x/"}),
         {pointerFormat("multipleURIs", "stringEnum")}},
        {"no files", "multipleURIs", "stringEnum", uriEnum({}),
         {kUriList, pointerFormat("multipleURIs", "stringEnum")}},
        {"own object", "project", "node", P<IBase>(create<CObject>()), {pointerFormat("project", "node")}},
    };
    for (const auto& c : cases) {
        P<CMultiFormatDataToDataObject> offer =
            create<CMultiFormatDataToDataObject>(create<Source>(c.type, std::vector<std::pair<std::string, P<IBase>>>{{c.format, c.data}}));
        EXPECT_EQ(formatsOf(*offer), c.offered) << c.name;
        EXPECT_EQ(payloadOf(*offer, "application/x-unknown"), "<none>");
    }
}

TEST(CMultiFormatDataToDataObject, WritesPercentEncodedFileURIsThatOthersDecode) {
    KILN_REQUIRE_TOOL("python3");
    const std::vector<std::string> paths = {"/tmp/plain.txt", "/home/u/a b#c%d.iso",
                                            "/m\xC3\xBCsic/\xC3\x89t\xC3\xA9 ?.flac"};
    std::vector<std::string> uris;
    for (const std::string& path : paths)
        uris.push_back(utf8(create<CURI>(String("file"), fromUTF8(path), String(u""), String(), String(), String(), String())->toString()));
    P<CMultiFormatDataToDataObject> offer = create<CMultiFormatDataToDataObject>(
        create<Source>("multipleURIs", std::vector<std::pair<std::string, P<IBase>>>{{"stringEnum", uriEnum(uris)}}));
    const std::string list = payloadOf(*offer, kUriList);
    EXPECT_EQ(list.substr(0, 24), "file:///tmp/plain.txt\r\nf");
    EXPECT_NE(list.find("a%20b%23c%25d.iso\r\n"), std::string::npos) << list;

    const auto result = kiln::test::runTool(
        {"python3", "-c",
         "import sys, urllib.parse\n"
         "data = sys.stdin.buffer.read().decode('ascii')\n"
         "assert data.endswith('\\r\\n')\n"
         "for line in data.split('\\r\\n')[:-1]:\n"
         "    u = urllib.parse.urlsplit(line)\n"
         "    assert u.scheme == 'file' and u.netloc == ''\n"
         "    sys.stdout.buffer.write(urllib.parse.unquote_to_bytes(u.path) + b'\\n')\n"},
        list);
    ASSERT_TRUE(result.ok()) << result.err;
    EXPECT_EQ(result.out, paths[0] + "\n" + paths[1] + "\n" + paths[2] + "\n");

    // The file list of one URI and the text of the URL.
    P<CMultiFormatDataToDataObject> single = create<CMultiFormatDataToDataObject>(
        create<Source>("uri", std::vector<std::pair<std::string, P<IBase>>>{{"string", stringData("file:///a%20b")}}));
    EXPECT_EQ(payloadOf(*single, kUriList), "file:///a%20b\r\n");
    EXPECT_EQ(payloadOf(*single, kText), "file:///a%20b");
}

TEST(CMultiFormatDataToDataObject, RefusesABufferThatIsTooSmall) {
    P<CObject> object = create<CObject>();
    P<CMultiFormatDataToDataObject> offer = create<CMultiFormatDataToDataObject>(
        create<Source>("project", std::vector<std::pair<std::string, P<IBase>>>{{"node", P<IBase>(object)}}));
    const String format = fromUTF8(pointerFormat("project", "node"));
    uint8_t buffer[16] = {};
    int32_t written = -1;
    EXPECT_EQ(offer->getDataHere(format, buffer, 4, &written), CMultiFormatDataToDataObject::RenderResult::bufferTooSmall);
    EXPECT_EQ(written, -1);
    EXPECT_EQ(offer->getDataHere(String("text/html"), buffer, 16), CMultiFormatDataToDataObject::RenderResult::formatNotOffered);
    ASSERT_EQ(offer->getDataHere(format, buffer, 16, &written), CMultiFormatDataToDataObject::RenderResult::ok);
    EXPECT_EQ(written, 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 12),
              pointerPayload(static_cast<uint32_t>(getpid()), static_cast<const IBase*>(object.get())));
}

TEST(CMultiFormatDataToDataObject, DataOfTheWrongKindIsACastError) {
    EXPECT_THROW(create<CMultiFormatDataToDataObject>(create<Source>(
                     "uri", std::vector<std::pair<std::string, P<IBase>>>{{"string", P<IBase>(create<CObject>())}})),
                 CCastError);
    EXPECT_THROW(create<CMultiFormatDataToDataObject>(create<Source>(
                     "multipleURIs", std::vector<std::pair<std::string, P<IBase>>>{{"stringEnum", stringData("file:///a")}})),
                 CCastError);
}

TEST(CDataObjectToMultiFormatData, ReadsDroppedFiles) {
    P<CDataObjectToMultiFormatData> two = create<CDataObjectToMultiFormatData>(create<Incoming>(
        std::vector<std::pair<std::string, std::string>>{{kUriList, "# from a file manager\r\nfile:///a%20b\r\nfile:///c\r\n"}}));
    EXPECT_EQ(utf8(two->getContentType()), "multipleURIs");
    EXPECT_EQ(namesOf(*two), std::vector<std::string>{"stringEnum"});
    EXPECT_EQ(urisOf(two->getData(String("stringEnum"))), (std::vector<std::string>{"file:///a%20b", "file:///c"}));

    P<CDataObjectToMultiFormatData> one = create<CDataObjectToMultiFormatData>(
        create<Incoming>(std::vector<std::pair<std::string, std::string>>{{kUriList, "file:///only"}}));
    EXPECT_EQ(namesOf(*one), (std::vector<std::string>{"stringEnum", "string"}));
    EXPECT_EQ(utf8(String(cast<IString>(one->getData(String("string")).get()))), "file:///only");
    EXPECT_TRUE(one->hasFormat(String("string")));
    EXPECT_FALSE(one->hasFormat(String("html")));
    EXPECT_FALSE(one->getData(String("html")));
}

TEST(CDataObjectToMultiFormatData, KeepsTheFirstContentTypeAndTheFirstData) {
    P<CDataObjectToMultiFormatData> drop = create<CDataObjectToMultiFormatData>(
        create<Incoming>(std::vector<std::pair<std::string, std::string>>{
            {kText, "http://first.example/\r\nsecond line"},
            {kUriList, "file:///x\r\n"},
        }));
    EXPECT_EQ(utf8(drop->getContentType()), "uri");
    EXPECT_EQ(namesOf(*drop), std::vector<std::string>{"string"});
    EXPECT_EQ(utf8(String(cast<IString>(drop->getData(String("string")).get()))), "http://first.example/");
}

TEST(CDataObjectToMultiFormatData, ObjectsTravelOnlyInsideThisProcess) {
    P<CObject> object = create<CObject>();
    P<CMultiFormatDataToDataObject> offer = create<CMultiFormatDataToDataObject>(
        create<Source>("project", std::vector<std::pair<std::string, P<IBase>>>{{"node", P<IBase>(object)}}));
    P<CDataObjectToMultiFormatData> back = create<CDataObjectToMultiFormatData>(offer);
    EXPECT_EQ(utf8(back->getContentType()), "project");
    EXPECT_EQ(back->getData(String("node")).get(), static_cast<IBase*>(object.get()));

    const uint32_t pid = static_cast<uint32_t>(getpid());
    const IBase* live = object.get();
    const struct {
        const char* name;
        std::string format;
        std::string payload;
    } ignored[] = {
        {"other process", pointerFormat("project", "node"), pointerPayload(pid + 1, live)},
        {"format missing", "zimra.objectPtr:contentType=project&node", pointerPayload(pid, live)},
        {"no ampersand", "zimra.objectPtr:contentType=project", pointerPayload(pid, live)},
        {"no content type", "zimra.objectPtr:format=node", pointerPayload(pid, live)},
        {"short payload", pointerFormat("project", "node"), pointerPayload(pid, live).substr(0, 8)},
        {"long payload", pointerFormat("project", "node"), pointerPayload(pid, live) + "x"},
        {"address not offered", pointerFormat("project", "node"), pointerPayload(pid, &pid)},
        {"null address", pointerFormat("project", "node"), pointerPayload(pid, nullptr)},
    };
    for (const auto& c : ignored) {
        P<CDataObjectToMultiFormatData> drop = create<CDataObjectToMultiFormatData>(
            create<Incoming>(std::vector<std::pair<std::string, std::string>>{{c.format, c.payload}}));
        EXPECT_TRUE(namesOf(*drop).empty()) << c.name;
    }

    // Once the offering adapter is gone, its address is no longer accepted.
    const std::string stale = pointerPayload(pid, live);
    back.reset();  // it holds the adapter as its incoming data
    offer.reset();
    P<CDataObjectToMultiFormatData> late = create<CDataObjectToMultiFormatData>(
        create<Incoming>(std::vector<std::pair<std::string, std::string>>{{pointerFormat("project", "node"), stale}}));
    EXPECT_TRUE(namesOf(*late).empty());
}

TEST(CDataObjectToMultiFormatData, SurvivesBadPayloads) {
    const struct {
        const char* name;
        std::string format;
        std::string payload;
        std::vector<std::string> uris;
    } cases[] = {
        {"empty list", kUriList, "", {}},
        {"only comments", kUriList, "#a\r\n#b", {}},
        {"bare LF and blanks", kUriList, "  file:///a \nfile:///b\t\n\n", {"file:///a", "file:///b"}},
        {"relative line", kUriList, "just/a/path\r\nfile:///ok\r\n", {"file:///ok"}},
        {"NUL inside", kUriList, std::string("file:///a\0b\r\n", 13), {"file:///a%00b"}},
        {"NUL terminated", kUriList, std::string("file:///a\r\n\0\0", 13), {"file:///a"}},
        {"invalid UTF-8", kUriList, "file:///\xff\xfe\xc3\r\n", {"file:///"}},
        {"binary noise", kUriList, std::string("\x01\x80\r\r\n\x00\xff:", 9), {}},
        {"CR only", kUriList, "\r\r\r", {}},
    };
    for (const auto& c : cases) {
        P<CDataObjectToMultiFormatData> drop = create<CDataObjectToMultiFormatData>(
            create<Incoming>(std::vector<std::pair<std::string, std::string>>{{c.format, c.payload}}));
        EXPECT_EQ(utf8(drop->getContentType()), "multipleURIs") << c.name;
        EXPECT_EQ(urisOf(drop->getData(String("stringEnum"))), c.uris) << c.name;
    }

    const std::string texts[] = {"", std::string("\0\0", 2), "\r\n", "\xff\xfe", std::string(100000, 'a')};
    for (const std::string& payload : texts) {
        P<CDataObjectToMultiFormatData> drop = create<CDataObjectToMultiFormatData>(
            create<Incoming>(std::vector<std::pair<std::string, std::string>>{{kText, payload}, {"image/png", payload}}));
        const P<IBase> url = drop->getData(String("string"));
        if (url) {
            EXPECT_FALSE(String(cast<IString>(url.get()))->isEmpty());
        }
    }
    EXPECT_TRUE(namesOf(*create<CDataObjectToMultiFormatData>(nullptr)).empty());
}
