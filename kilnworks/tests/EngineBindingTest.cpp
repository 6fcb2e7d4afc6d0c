// Binding the engine library: the functions it must export, and every way a bad library fails.
#include "EngineTestSupport.h"

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "vexa/TextCodec.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

struct Shown {
    std::vector<std::string> texts;
    std::vector<std::int32_t> styles;
    klndsk::CEngineBinding::MessageSink sink() {
        return [this](const std::u16string& text, std::int32_t style) {
            texts.push_back(vexa::text::toUtf8(text));
            styles.push_back(style);
        };
    }
};

// A folder holding `library` (a file of the build, or raw bytes) under the engine's name.
fs::path folderWith(const std::string& bytes) {
    const fs::path folder = kiln::test::makeTempDir("program");
    kiln::test::writeFile(folder / klndsk::kEngineLibrary, bytes.data(), bytes.size());
    return folder;
}

std::string buildFile(const char* name) { return kiln::test::readText(fs::path(programFolder()) / name); }

TEST(EngineBinding, BindsTheEngineBesideTheProgram) {
    klndsk::CEngineBinding& binding = engine();
    ASSERT_TRUE(binding.isBound());
    EXPECT_EQ(binding.path(), programFolder() + "/libvexa.so");
    const auto& f = binding.functions();
    EXPECT_TRUE(f.createManagerEx && f.getXMLFromMessageID && f.audioCreateCDAudioStream && f.getLastError);
    auto manager = binding.createManager();
    ASSERT_TRUE(manager);
    // Outside the data-disc road the engine answers cleanly: false, a last error, no object.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(f.createAudioProject(53, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(f.getLastError(), -132);
    vexa::IString* xml = f.getXMLFromMessageID(-55, nullptr);
    ASSERT_TRUE(xml);
    EXPECT_EQ(std::string(xml->text8()).rfind("<error id=\"-55\"", 0), 0u) << xml->text8();
    xml->Release();
}

// The engine shows the loader its 63 functions and nothing else: nm's view of the built library
// against the version script's list.
TEST(EngineBinding, TheEngineExportsExactlyItsSixtyThreeFunctions) {
    KILN_REQUIRE_TOOL("nm");
    const auto symbols = kiln::test::runTool({"nm", "-D", "--defined-only", programFolder() + "/libvexa.so"});
    ASSERT_TRUE(symbols.ok()) << symbols.err;
    std::set<std::string> exported;
    std::istringstream lines(symbols.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t space = line.rfind(' ');
        const std::string name = space == std::string::npos ? line : line.substr(space + 1);
        if (!name.empty())
            exported.insert(name);
    }
    std::set<std::string> listed;
    std::istringstream script(kiln::test::readText(fs::path(KILN_SOURCE_DIR) / "engine/src/vexa/lib/vexa.map"));
    for (std::string word; script >> word;)
        if (word.rfind("VEXA_", 0) == 0 && word.back() == ';')
            listed.insert(word.substr(0, word.size() - 1));
    EXPECT_EQ(listed.size(), 63u);
    EXPECT_EQ(exported, listed);
    for (const auto& name : exported)
        EXPECT_NE(::dlsym(engine().handle(), name.c_str()), nullptr) << name;
}

TEST(EngineBinding, BadLibrariesFailWithTheirMessages) {
    struct Case {
        const char* name;
        std::string bytes;
        bool binds;
        bool firstMessage;  // "Could not load <path>"
    };
    const std::string real = buildFile("libvexa.so");
    const Case cases[] = {
        {"missing", std::string(), false, true},
        {"truncated", real.substr(0, 8192), false, true},
        {"not a library", std::string("this is no shared object\n"), false, true},
        {"an older engine without a required function", buildFile("libvexa_stub_old.so"), false, false},
        {"no way to make a manager", buildFile("libvexa_stub_nomanager.so"), false, false},
        {"only the newer manager and no CD audio", buildFile("libvexa_stub_onlyex.so"), true, false},
    };
    for (const Case& c : cases) {
        fs::path folder = std::string(c.name) == "missing" ? kiln::test::makeTempDir("empty") : folderWith(c.bytes);
        Shown shown;
        klndsk::CEngineBinding binding;
        EXPECT_EQ(binding.load(folder.string(), shown.sink()), c.binds) << c.name;
        if (c.binds) {
            EXPECT_TRUE(shown.texts.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(shown.texts.size(), c.firstMessage ? 2u : 1u) << c.name;
        if (c.firstMessage) {
            EXPECT_EQ(shown.texts[0], "Could not load " + (folder / "libvexa.so").string()) << c.name;
            EXPECT_EQ(shown.styles[0], 16);
        }
        EXPECT_EQ(shown.texts.back(), "Could not load libvexa.so - maybe old version?") << c.name;
        EXPECT_EQ(shown.styles.back(), 64);
        EXPECT_FALSE(binding.isBound());
    }
}

}  // namespace
