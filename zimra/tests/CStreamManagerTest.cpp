// The stream manager's ordered search of its factories, its errors and its references to them.
#include <gtest/gtest.h>

#include <string>

#include "ManagerTestSupport.h"
#include "zimra/CError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CStreamManager.h"

using namespace zimra;
using managertest::MemoryStreamFactory;
using managertest::TextURI;

namespace {

// Serves its prefix but fails on every request, as a factory does for an unreadable file.
class FailingStreamFactory : public MemoryStreamFactory {
public:
    FailingStreamFactory() : MemoryStreamFactory("mem:") {}
    P<IInStream> tryCreateInStream(const IURI&, int32_t) override {
        ++tryCalls;
        throw CError(String("access denied"), String("FileAccessDeniedError"));
    }
};

std::string readAll(IInStream& in) {
    char buffer[64];
    const int32_t n = in.read(buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

TEST(CStreamManager, WithoutFactoriesFindsNothingAndTheThrowingFormNamesTheURI) {
    P<CStreamManager> manager = create<CStreamManager>();
    TextURI uri("file:///nowhere/x.bin");
    EXPECT_FALSE(manager->tryCreateInStream(uri, 1));
    EXPECT_FALSE(manager->tryCreateSeekableIOStream(uri, 0, 3, false));
    try {
        manager->createInStream(uri, 1);
        FAIL() << "no exception";
    } catch (const CFileNotFoundError& error) {
        EXPECT_EQ(managertest::utf8(error.getMessage()), "The file 'file:///nowhere/x.bin' was not found.");
    }
    EXPECT_THROW(manager->createOutStream(uri, 1, 2, false), CFileNotFoundError);
    EXPECT_THROW(manager->createSeekableIOStream(uri, 1, 2, false), CFileNotFoundError);
}

TEST(CStreamManager, TheFirstRegisteredFactoryThatServesWinsUntilItIsRemoved) {
    P<CStreamManager> manager = create<CStreamManager>();
    P<MemoryStreamFactory> other = create<MemoryStreamFactory>("other:");
    P<MemoryStreamFactory> first = create<MemoryStreamFactory>("mem:");
    P<MemoryStreamFactory> second = create<MemoryStreamFactory>("mem:");
    first->put("mem:a", "from first");
    second->put("mem:a", "from second");
    manager->addStreamFactory(other.get());
    manager->addStreamFactory(first.get());
    manager->addStreamFactory(second.get());

    TextURI uri("mem:a");
    EXPECT_EQ(readAll(*manager->createInStream(uri, 1)), "from first");
    EXPECT_EQ(other->tryCalls, 1);
    EXPECT_EQ(second->tryCalls, 0);

    manager->removeStreamFactory(first.get());
    EXPECT_EQ(readAll(*manager->createSeekableInStream(uri, 1)), "from second");
}

TEST(CStreamManager, PassesTheOptionsToTheFactoryUnchanged) {
    P<CStreamManager> manager = create<CStreamManager>();
    P<MemoryStreamFactory> factory = create<MemoryStreamFactory>("mem:");
    manager->addStreamFactory(factory.get());
    TextURI uri("mem:out");
    P<IOutStream> out = manager->createResetableOutStream(uri, 2, 3, true);
    EXPECT_EQ(factory->lastShareMode, 2);
    EXPECT_EQ(factory->lastCreationMode, 3);
    EXPECT_TRUE(factory->lastDeleteOnClose);
    out->writeFully("bytes", 5);
    EXPECT_EQ(factory->contents("mem:out"), "bytes");
}

TEST(CStreamManager, AFactoryAddedTwiceIsAskedTwiceAndRemovedOnceAtATime) {
    P<CStreamManager> manager = create<CStreamManager>();
    P<MemoryStreamFactory> factory = create<MemoryStreamFactory>("mem:");
    manager->addStreamFactory(factory.get());
    manager->addStreamFactory(factory.get());
    TextURI unserved("disk:x");
    EXPECT_FALSE(manager->tryCreateIOStream(unserved, 0, 1, false));
    EXPECT_EQ(factory->tryCalls, 2);

    manager->removeStreamFactory(factory.get());
    EXPECT_FALSE(manager->tryCreateIOStream(unserved, 0, 1, false));
    EXPECT_EQ(factory->tryCalls, 3);

    manager->removeStreamFactory(factory.get());
    manager->removeStreamFactory(factory.get());  // not registered any more: nothing happens
    EXPECT_FALSE(manager->tryCreateIOStream(unserved, 0, 1, false));
    EXPECT_EQ(factory->tryCalls, 3);
}

TEST(CStreamManager, HoldsAReferenceOnlyWhileAFactoryIsRegistered) {
    struct Tracked : MemoryStreamFactory {
        explicit Tracked(bool& gone) : MemoryStreamFactory("mem:"), gone(gone) {}
        ~Tracked() override { gone = true; }
        bool& gone;
    };
    bool gone = false;
    P<CStreamManager> manager = create<CStreamManager>();
    const IStreamFactory* raw = nullptr;
    {
        P<Tracked> factory = create<Tracked>(gone);
        raw = factory.get();
        manager->addStreamFactory(factory.get());
    }
    EXPECT_FALSE(gone);
    manager->removeStreamFactory(raw);
    EXPECT_TRUE(gone);  // at once, not when the manager goes

    bool alsoGone = false;
    {
        P<Tracked> factory = create<Tracked>(alsoGone);
        manager->addStreamFactory(factory.get());
    }
    manager.reset();
    EXPECT_TRUE(alsoGone);
}

TEST(CStreamManager, AFactorysErrorEndsTheSearchAndReachesTheCaller) {
    P<CStreamManager> manager = create<CStreamManager>();
    P<FailingStreamFactory> failing = create<FailingStreamFactory>();
    P<MemoryStreamFactory> serving = create<MemoryStreamFactory>("mem:");
    serving->put("mem:a", "x");
    manager->addStreamFactory(failing.get());
    manager->addStreamFactory(serving.get());
    TextURI uri("mem:a");
    try {
        manager->createInStream(uri, 1);
        FAIL() << "no exception";
    } catch (const CFileNotFoundError&) {
        FAIL() << "the factory's own error was replaced";
    } catch (const CError& error) {
        EXPECT_EQ(managertest::utf8(error.getMessage()), "access denied");
    }
    EXPECT_EQ(serving->tryCalls, 0);
}

TEST(CStreamManager, NeverCallsAFactorysThrowingForm) {
    // The fake's create forms would hand out a stream for any URI; the manager must not take it.
    P<CStreamManager> manager = create<CStreamManager>();
    P<MemoryStreamFactory> factory = create<MemoryStreamFactory>("mem:");
    manager->addStreamFactory(factory.get());
    TextURI unserved("disk:x");
    EXPECT_THROW(manager->createInStream(unserved, 1), CFileNotFoundError);
    EXPECT_THROW(manager->createResetableInStream(unserved, 1), CFileNotFoundError);
    EXPECT_THROW(manager->createOutStream(unserved, 1, 2, false), CFileNotFoundError);
    EXPECT_THROW(manager->createSeekableOutStream(unserved, 1, 2, false), CFileNotFoundError);
    EXPECT_THROW(manager->createIOStream(unserved, 1, 2, false), CFileNotFoundError);
    EXPECT_THROW(manager->createResetableIOStream(unserved, 1, 2, false), CFileNotFoundError);
    EXPECT_EQ(factory->tryCalls, 6);
}

TEST(CStreamManager, AFactoryMayOpenStreamsThroughTheManagerAndRemoveFactoriesMeanwhile) {
    // Serves "alias:NAME" by opening "mem:NAME" through the manager, and unregisters a victim on the way.
    class AliasFactory : public MemoryStreamFactory {
    public:
        AliasFactory(IStreamManager& manager, IStreamFactory* victim)
            : MemoryStreamFactory("alias:"), manager(manager), victim(victim) {}
        P<IInStream> tryCreateInStream(const IURI& uri, int32_t shareMode) override {
            manager.removeStreamFactory(victim);
            const std::string name = managertest::textOf(uri);
            if (name.rfind("alias:", 0) != 0)
                return nullptr;
            TextURI target("mem:" + name.substr(6));
            return manager.createInStream(target, shareMode);
        }

    private:
        IStreamManager& manager;
        IStreamFactory* victim;
    };
    P<CStreamManager> manager = create<CStreamManager>();
    P<MemoryStreamFactory> memory = create<MemoryStreamFactory>("mem:");
    P<MemoryStreamFactory> victim = create<MemoryStreamFactory>("never:");
    memory->put("mem:data", "aliased");
    P<AliasFactory> alias = create<AliasFactory>(*manager, victim.get());
    manager->addStreamFactory(alias.get());
    manager->addStreamFactory(memory.get());
    manager->addStreamFactory(victim.get());
    // The search began with three factories; the third is gone by the time it would be asked.
    TextURI missing("none:x");
    EXPECT_FALSE(manager->tryCreateInStream(missing, 1));
    EXPECT_EQ(victim->tryCalls, 0);

    TextURI uri("alias:data");
    EXPECT_EQ(readAll(*manager->createInStream(uri, 1)), "aliased");
}

TEST(CStreamManager, RefusesANullFactory) {
    P<CStreamManager> manager = create<CStreamManager>();
    EXPECT_THROW(manager->addStreamFactory(nullptr), CException);
    TextURI uri("mem:a");
    EXPECT_FALSE(manager->tryCreateInStream(uri, 1));
}

TEST(CStreamManager, TheProcessWideManagerIsOneCStreamManager) {
    IStreamManager* manager = get<IStreamManager>().get();
    EXPECT_NE(dynamic_cast<CStreamManager*>(manager), nullptr);
    EXPECT_EQ(get<IStreamManager>().get(), manager);
}
