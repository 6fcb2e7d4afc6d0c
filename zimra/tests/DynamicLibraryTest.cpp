// Libraries loaded at run time: paths, Windows names beside the program, symbols, and unloading.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <string>

#include "ValueTestText.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/IDynamicLibrary.h"
#include "zimra/posix/CDynamicLibrary.h"

using namespace zimra;
using posix::CDynamicLibraryLoader;
using valuetest::str;

TEST(CDynamicLibraryLoader, LoadsByPathOrWindowsNameAndFindsExports) {
    P<IDynamicLibraryLoader> loader = CGlobalObjFactory::get<IDynamicLibraryLoader>();
    for (const char* name : {ZIMRA_TEST_PLUGIN, "zimra_test_plugin.dll", "ZIMRA_TEST_PLUGIN.DLL"}) {
        SCOPED_TRACE(name);
        P<IDynamicLibrary> library = loader->load(str(name));
        if (std::string(name) == "ZIMRA_TEST_PLUGIN.DLL") {
            EXPECT_FALSE(library);  // names keep their case: libZIMRA_TEST_PLUGIN.so does not exist
            continue;
        }
        ASSERT_TRUE(library);
        EXPECT_TRUE(library->isLoaded());
        auto answer = reinterpret_cast<int (*)()>(library->getSymbol(str("kiln_test_plugin_answer")));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(*static_cast<int*>(library->getSymbol(str("kiln_test_plugin_value"))), 7);
        EXPECT_EQ(library->getSymbol(str("kiln_test_plugin_missing")), nullptr);
    }
    EXPECT_FALSE(loader->load(str("/nonexistent/libnothing.so")));
    EXPECT_FALSE(loader->load(str("nothing-here.dll")));
    EXPECT_FALSE(loader->load(str("")));
    // A bare system name is found where the system looks.
    EXPECT_TRUE(loader->load(str("libm.so.6")));
}

TEST(CDynamicLibraryLoader, ReleasingTheLastReferenceUnloadsTheLibrary) {
    {
        P<IDynamicLibrary> library = CGlobalObjFactory::get<IDynamicLibraryLoader>()->load(str(ZIMRA_TEST_PLUGIN));
        ASSERT_TRUE(library);
        void* probe = ::dlopen(ZIMRA_TEST_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        EXPECT_TRUE(probe);
        if (probe)
            ::dlclose(probe);
    }
    EXPECT_EQ(::dlopen(ZIMRA_TEST_PLUGIN, RTLD_NOW | RTLD_NOLOAD), nullptr);

    // A handle taken over is closed by its object.
    void* handle = ::dlopen(ZIMRA_TEST_PLUGIN, RTLD_NOW);
    ASSERT_TRUE(handle);
    create<posix::CDynamicLibrary>(handle);
    EXPECT_EQ(::dlopen(ZIMRA_TEST_PLUGIN, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(CDynamicLibraryLoader, WindowsNamesMapInOnePlace) {
    EXPECT_EQ(CDynamicLibraryLoader::fileNameOf("vexa.dll"), "libvexa.so");
    EXPECT_EQ(CDynamicLibraryLoader::fileNameOf("/opt/kiln/quzo2_lame.DLL"), "/opt/kiln/libquzo2_lame.so");
    EXPECT_EQ(CDynamicLibraryLoader::fileNameOf("libz.so.1"), "libz.so.1");
    EXPECT_EQ(CDynamicLibraryLoader::fileNameOf(".dll"), ".dll");
    EXPECT_EQ(CDynamicLibraryLoader::candidatesOf("vexa.dll", "/opt/kiln"),
              (std::vector<std::string>{"/opt/kiln/libvexa.so", "libvexa.so"}));
    EXPECT_EQ(CDynamicLibraryLoader::candidatesOf("plugins/a.dll", "/opt/kiln"),
              (std::vector<std::string>{"plugins/liba.so"}));
}
