// The process and value-store managers: ordered search, errors, registration, and the shortcuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValueStoreStandIn.h"
#include "ManagerTestSupport.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CProcessManager.h"
#include "zimra/CURITypeNotSupportedError.h"
#include "zimra/CValueStoreManager.h"
#include "zimra/ILogManager.h"
#include "zimra/ServiceShortcuts.h"

using namespace zimra;
using managertest::TextURI;
using managertest::textOf;
using managertest::utf8;

namespace {

class FakeProcess : public CObject, public virtual IProcess {
public:
    explicit FakeProcess(std::string by) : by(std::move(by)) {}
    int32_t getProcessId() override { return -1; }
    bool hasExited() override { return false; }
    int32_t getExitCode() override { return -1; }
    int32_t terminate(int32_t) override { return 0; }
    bool setPriority(int32_t) override { return false; }
    int32_t getPriority() override { return 0; }
    std::string by;
};

// Starts a fake process for URIs with its prefix; remembers what it was given.
class FakeProcessFactory : public CObject, public virtual IProcessFactory {
public:
    FakeProcessFactory(std::string name, std::string prefix) : name(std::move(name)), prefix(std::move(prefix)) {}

    P<IProcess> tryCreateProcess(const IURI& executable, const String& arguments,
                                 const PFrail<IURI>& workingFolder, IBase* extra, int32_t priority) override {
        ++calls;
        if (textOf(executable).rfind(prefix, 0) != 0)
            return nullptr;
        if (failing)
            throw CError(String("Error executing file"), String());
        seen = utf8(arguments) + "|" + (workingFolder ? textOf(*workingFolder.get()) : "-") + "|" +
               (extra ? "extra" : "-") + "|" + std::to_string(priority);
        return create<FakeProcess>(name);
    }
    P<IProcess> createProcess(const IURI&, const String&, const PFrail<IURI>&, IBase*, int32_t) override {
        return create<FakeProcess>("throwing form of " + name);
    }

    int calls = 0;
    bool failing = false;
    std::string seen;

private:
    std::string name;
    std::string prefix;
};

std::string startedBy(const P<IProcess>& process) {
    return process ? dynamic_cast<FakeProcess*>(process.get())->by : "none";
}

class FakeStore : public valuestoretest::ValueStoreStandIn {
public:
    FakeStore(std::string by, int32_t access) : by(std::move(by)), access(access) {}
    std::string by;
    int32_t access;
};

// Serves file URIs with its extension, as the settings-file factories do.
class FakeStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    FakeStoreFactory(std::string name, std::string suffix) : name(std::move(name)), suffix(std::move(suffix)) {}
    P<IValueStore> createValueStore(const IURI& uri, int32_t accessMode) override {
        ++calls;
        const std::string text = textOf(uri);
        if (text.size() < suffix.size() || text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
            return nullptr;
        return create<FakeStore>(name, accessMode);
    }
    int calls = 0;

private:
    std::string name;
    std::string suffix;
};

std::string storeOf(const P<IValueStore>& store) {
    if (!store)
        return "none";
    auto* fake = dynamic_cast<FakeStore*>(store.get());
    return fake->by + "/" + std::to_string(fake->access);
}

}  // namespace

TEST(CProcessManager, AsksItsFactoriesInOrderAndPassesTheArgumentsUnchanged) {
    P<CProcessManager> manager = create<CProcessManager>();
    P<FakeProcessFactory> shell = create<FakeProcessFactory>("shell", "shell:");
    P<FakeProcessFactory> files = create<FakeProcessFactory>("files", "file:");
    P<FakeProcessFactory> later = create<FakeProcessFactory>("later", "file:");
    manager->addProcessFactory(shell.get());
    manager->addProcessFactory(files.get());
    manager->addProcessFactory(later.get());

    TextURI program("file:///usr/bin/xorriso");
    TextURI folder("file:///tmp/work/");
    P<IProcess> process = manager->createProcess(program, String("-version"), PFrail<IURI>(&folder, false),
                                                 nullptr, 10);
    EXPECT_EQ(startedBy(process), "files");
    EXPECT_EQ(files->seen, "-version|file:///tmp/work/|-|10");
    EXPECT_EQ(shell->calls, 1);
    EXPECT_EQ(later->calls, 0);

    manager->removeProcessFactory(files.get());
    EXPECT_EQ(startedBy(manager->tryCreateProcess(program, String(""), PFrail<IURI>(), nullptr, -20)), "later");
    EXPECT_EQ(later->seen, "|-|-|-20");
}

TEST(CProcessManager, AnUnservedExecutableIsNullOrTheErrorNamingItsURI) {
    P<CProcessManager> manager = create<CProcessManager>();
    P<FakeProcessFactory> files = create<FakeProcessFactory>("files", "file:");
    manager->addProcessFactory(files.get());
    TextURI program("registry://HKCU/x");
    EXPECT_EQ(startedBy(manager->tryCreateProcess(program, String(""), PFrail<IURI>(), nullptr, 0)), "none");
    try {
        manager->createProcess(program, String(""), PFrail<IURI>(), nullptr, 0);
        FAIL() << "no exception";
    } catch (const CURITypeNotSupportedError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "This type of URI ('registry://HKCU/x') is not supported.");
    }
}

TEST(CProcessManager, AFactorysErrorReachesTheCallerAndLaterFactoriesAreNotAsked) {
    P<CProcessManager> manager = create<CProcessManager>();
    P<FakeProcessFactory> failing = create<FakeProcessFactory>("failing", "file:");
    P<FakeProcessFactory> other = create<FakeProcessFactory>("other", "file:");
    failing->failing = true;
    manager->addProcessFactory(failing.get());
    manager->addProcessFactory(other.get());
    TextURI program("file:///bin/false");
    EXPECT_THROW(manager->createProcess(program, String(""), PFrail<IURI>(), nullptr, 0), CError);
    EXPECT_EQ(other->calls, 0);
}

TEST(CProcessManager, AFactoryRegisteredTwiceIsAskedTwiceUntilRemovedOnce) {
    P<CProcessManager> manager = create<CProcessManager>();
    P<FakeProcessFactory> factory = create<FakeProcessFactory>("f", "none:");
    manager->addProcessFactory(factory.get());
    manager->addProcessFactory(factory.get());
    TextURI program("file:///bin/true");
    manager->tryCreateProcess(program, String(""), PFrail<IURI>(), nullptr, 0);
    EXPECT_EQ(factory->calls, 2);
    manager->removeProcessFactory(factory.get());
    manager->tryCreateProcess(program, String(""), PFrail<IURI>(), nullptr, 0);
    EXPECT_EQ(factory->calls, 3);
    EXPECT_THROW(manager->addProcessFactory(nullptr), CException);
}

TEST(CValueStoreManager, TheFirstFactoryThatServesTheURIMakesTheStore) {
    P<CValueStoreManager> manager = create<CValueStoreManager>();
    P<FakeStoreFactory> xml = create<FakeStoreFactory>("xml", ".xml");
    P<FakeStoreFactory> json = create<FakeStoreFactory>("json", ".json");
    P<FakeStoreFactory> anyJson = create<FakeStoreFactory>("anyJson", ".json");
    manager->addValueStoreFactory(xml.get());
    manager->addValueStoreFactory(json.get());
    manager->addValueStoreFactory(anyJson.get());

    struct Case {
        const char* uri;
        int32_t access;
        const char* store;
    };
    const Case cases[] = {{"file:///s/settings.json", 1, "json/1"},
                          {"file:///s/settings.xml", 3, "xml/3"},
                          {"file:///s/settings.ini", 3, "none"}};
    for (const Case& c : cases) {
        TextURI uri(c.uri);
        EXPECT_EQ(storeOf(manager->createValueStore(uri, c.access)), c.store) << c.uri;
    }
    EXPECT_EQ(anyJson->calls, 1);  // only the unserved ini was asked of the last factory

    manager->removeValueStoreFactory(json.get());
    TextURI uri("file:///s/settings.json");
    EXPECT_EQ(storeOf(manager->createValueStore(uri, 2)), "anyJson/2");
    EXPECT_THROW(manager->addValueStoreFactory(nullptr), CException);
}

TEST(CValueStoreManager, AFactoryRegisteredTwiceIsAskedTwiceUntilRemovedOnce) {
    P<CValueStoreManager> manager = create<CValueStoreManager>();
    P<FakeStoreFactory> factory = create<FakeStoreFactory>("f", ".none");
    manager->addValueStoreFactory(factory.get());
    manager->addValueStoreFactory(factory.get());
    TextURI uri("file:///a.json");
    EXPECT_FALSE(manager->createValueStore(uri, 1));
    EXPECT_EQ(factory->calls, 2);
    manager->removeValueStoreFactory(factory.get());
    manager->removeValueStoreFactory(create<FakeStoreFactory>("stranger", ".x").get());
    EXPECT_FALSE(manager->createValueStore(uri, 1));
    EXPECT_EQ(factory->calls, 3);
}

TEST(ServiceShortcuts, CreateValueStoreAsksTheProcessWideManager) {
    P<FakeStoreFactory> factory = create<FakeStoreFactory>("shortcut", ".kiln");
    get<IValueStoreManager>()->addValueStoreFactory(factory.get());
    TextURI served("file:///project.kiln");
    TextURI unserved("file:///project.none");
    EXPECT_EQ(storeOf(createValueStore(served, 3)), "shortcut/3");
    EXPECT_EQ(storeOf(createValueStore(unserved, 3)), "none");
    get<IValueStoreManager>()->removeValueStoreFactory(factory.get());
    EXPECT_NE(dynamic_cast<CValueStoreManager*>(get<IValueStoreManager>().get()), nullptr);
    EXPECT_NE(dynamic_cast<CProcessManager*>(get<IProcessManager>().get()), nullptr);
}

TEST(ServiceShortcuts, LogErrorWritesOneErrorEntryForTheComponent) {
    class Sink : public CObject, public virtual ILog {
    public:
        void setFormat(const String&, const String&) override {}
        void setLevel(int32_t) override {}
        int32_t getLevel() override { return 0; }
        void log(int32_t level, const String& component, const String& message, int64_t time) override {
            entries.push_back(std::to_string(level) + " " + utf8(component) + " " + utf8(message) +
                              (time == kNow ? "" : " timed"));
        }
        std::vector<std::string> entries;
    };
    P<Sink> sink = create<Sink>();
    get<ILogManager>()->registerLog(String("burner"), sink.get());
    logError(String("burner"), String("medium not writable"));
    logError(String("burner"), CError(String("underrun"), String()));
    logError(String("other"), String("not for this sink"));
    get<ILogManager>()->unregisterLog(String("burner"), sink.get());
    EXPECT_EQ(sink->entries, (std::vector<std::string>{"3 burner medium not writable", "3 burner underrun"}));
}
