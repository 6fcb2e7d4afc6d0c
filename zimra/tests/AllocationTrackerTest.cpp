// The allocation tracker's broadcast to its listeners and the file-format error's texts.
#include <gtest/gtest.h>

#include <string>

#include "StreamTestSupport.h"
#include "zimra/CAllocationTracker.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"

using namespace zimra;
using streamtest::utf8;

namespace {

// Logs what it hears as "+n" and "-n"; may run an action from inside a notification.
class Listener : public CObject, public virtual IAllocationTrackerListener {
public:
    Listener(std::string& log, bool* destroyed = nullptr) : log(log), destroyed(destroyed) {}
    ~Listener() override {
        if (destroyed)
            *destroyed = true;
    }
    void onAllocated(int32_t bytes) override {
        log += "+" + std::to_string(bytes);
        if (onNotify)
            onNotify();
    }
    void onReleased(int32_t bytes) override { log += "-" + std::to_string(bytes); }
    int32_t refs() const { return count; }

    std::string& log;
    bool* destroyed;
    std::function<void()> onNotify;
};

}  // namespace

TEST(CAllocationTracker, ReportsReachListenersInRegistrationOrder) {
    P<CAllocationTracker> tracker = create<CAllocationTracker>();
    tracker->reportAllocation(5);  // no listener: nothing to do and nothing to fail
    std::string log;
    P<Listener> a = create<Listener>(log), b = create<Listener>(log);
    tracker->addListener(a.get());
    tracker->addOwnedListener(b.get());
    tracker->reportAllocation(100);
    tracker->reportRelease(100);
    EXPECT_EQ(log, "+100+100-100-100");

    tracker->removeListener(a.get());
    log.clear();
    tracker->reportRelease(7);
    EXPECT_EQ(log, "-7");
}

TEST(CAllocationTracker, KeepsOnlyOwnedListenersAlive) {
    std::string log;
    bool frailGone = false, ownedGone = false;
    P<CAllocationTracker> tracker = create<CAllocationTracker>();
    {
        P<Listener> frail = create<Listener>(log, &frailGone);
        tracker->addListener(frail.get());
        EXPECT_EQ(frail->refs(), 1);
        tracker->removeListener(frail.get());
    }
    EXPECT_TRUE(frailGone);
    {
        P<Listener> owned = create<Listener>(log, &ownedGone);
        tracker->addOwnedListener(owned.get());
        EXPECT_EQ(owned->refs(), 2);
    }
    EXPECT_FALSE(ownedGone);
    tracker->reportAllocation(1);
    EXPECT_EQ(log, "+1");
    tracker.reset();
    EXPECT_TRUE(ownedGone);
}

TEST(CAllocationTracker, ListenerMayRemoveItselfDuringItsCall) {
    std::string log;
    bool gone = false;
    P<CAllocationTracker> tracker = create<CAllocationTracker>();
    Listener* self = new Listener(log, &gone);
    tracker->addOwnedListener(self);
    self->release();  // only the tracker's entry keeps it now
    self->onNotify = [&] { tracker->removeListener(self); };
    P<Listener> other = create<Listener>(log);
    tracker->addListener(other.get());
    tracker->reportAllocation(3);
    EXPECT_TRUE(gone);
    tracker->reportAllocation(4);
    EXPECT_NE(log.find("+4"), std::string::npos);
    tracker->removeListener(other.get());
}

TEST(CAllocationTracker, IsOneGlobalService) {
    P<IAllocationTracker> first = get<IAllocationTracker>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), get<IAllocationTracker>().get());
}

TEST(CFileFormatNotSupportedError, NamesTheFileByItsPath) {
    const struct {
        const char* uri;
        const char* message;
    } cases[] = {
        {"file:///home/user/a%20b.png", "The format of file '/home/user/a b.png' is not supported."},
        {"http://example.org/x.gif", "The format of file 'http://example.org/x.gif' is not supported."},
    };
    for (const auto& c : cases) {
        P<CURI> uri = create<CURI>(String(c.uri));
        CFileFormatNotSupportedError error(uri.get());
        EXPECT_EQ(utf8(error.getMessage()), c.message) << c.uri;
        EXPECT_EQ(utf8(error.getDescription()), "FileFormatNotSupportedError");
        ASSERT_TRUE(error.getURI());
        EXPECT_EQ(utf8(error.getURI()->toString()), c.uri);
    }
    CFileFormatNotSupportedError unknown;
    EXPECT_EQ(utf8(unknown.getMessage()), "The file format is not supported.");
    EXPECT_EQ(utf8(unknown.getDescription()), "FileFormatNotSupportedError");
    EXPECT_FALSE(unknown.getURI());

    try {
        throw CFileFormatNotSupportedError();
    } catch (const CFileError& error) {
        EXPECT_EQ(utf8(error.getDescription()), "FileFormatNotSupportedError");
    }
}
