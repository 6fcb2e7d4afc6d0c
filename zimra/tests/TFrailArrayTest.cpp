// Listener lists: owning and non-owning entries, removal, and walks that meet changes of the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "zimra/CEndOfEnumError.h"
#include "zimra/Create.h"
#include "zimra/TFrailArray.h"

using namespace zimra;

namespace {

class IListener : public virtual IBase {
public:
    virtual void notify() = 0;
};

// Records each notification in a shared log; may remove itself or add another listener when notified.
class Listener : public CObject, public IListener {
public:
    Listener(char name, std::string& log) : name(name), log(log) {}
    void notify() override {
        log += name;
        if (onNotify)
            onNotify();
    }
    int32_t refs() const { return count; }
    char name;
    std::string& log;
    std::function<void()> onNotify;
};

void notifyAll(const TFrailArray<IListener>& list) {
    for (P<IFrailEnum> e = list.createEnum(); e->hasMoreElements();)
        TFrailArray<IListener>::getListener(e->next())->notify();
}

}  // namespace

TEST(TFrailArray, HoldsEntriesWithOrWithoutAReference) {
    std::string log;
    P<Listener> owned = create<Listener>('a', log);
    P<Listener> frail = create<Listener>('b', log);
    P<TFrailArray<IListener>> list = create<TFrailArray<IListener>>();
    EXPECT_TRUE(list->isEmpty());
    list->add(owned.get(), true);
    list->add(PFrail<IListener>(frail.get(), false));
    EXPECT_EQ(list->getCount(), 2);
    EXPECT_EQ(owned->refs(), 2);
    EXPECT_EQ(frail->refs(), 1);

    // A walk's copies add a reference only for owning entries.
    P<IFrailEnum> e = list->createEnum();
    PFrail<IBase> first = e->next();
    EXPECT_TRUE(first.isOwning());
    EXPECT_EQ(owned->refs(), 3);
    PFrail<IBase> second = e->next();
    EXPECT_FALSE(second.isOwning());
    EXPECT_EQ(frail->refs(), 1);
    EXPECT_THROW(e->next(), CEndOfEnumError);
    first.reset();

    // Removal lets go of the object at once, not when the spare slot is reused.
    EXPECT_TRUE(list->remove(owned.get()));
    EXPECT_EQ(owned->refs(), 1);
    EXPECT_FALSE(list->remove(owned.get()));
    EXPECT_TRUE(list->remove(frail.get()));
    EXPECT_TRUE(list->isEmpty());
}

TEST(TFrailArray, WalkSeesAppendedEntriesAndSkipsTheOneAfterARemovedEntry) {
    std::string log;
    P<TFrailArray<IListener>> list = create<TFrailArray<IListener>>();
    P<Listener> a = create<Listener>('a', log);
    P<Listener> b = create<Listener>('b', log);
    P<Listener> c = create<Listener>('c', log);
    P<Listener> d = create<Listener>('d', log);
    list->add(a.get(), true);
    list->add(b.get(), true);
    list->add(c.get(), true);
    b->onNotify = [&] { list->remove(b.get()); };
    a->onNotify = [&] { list->add(d.get(), true); };
    notifyAll(*list);
    EXPECT_EQ(log, "abd");  // c moved into b's place behind the walk
    log.clear();
    notifyAll(*list);
    EXPECT_EQ(log, "acdd");
}

TEST(TFrailArray, WalkKeepsItsEntriesAliveAfterTheListIsGone) {
    std::string log;
    P<Listener> a = create<Listener>('a', log);
    P<TFrailArray<IListener>> list = create<TFrailArray<IListener>>();
    list->add(a.get(), true);
    P<IFrailEnum> e = list->createEnum();
    list.reset();
    EXPECT_EQ(a->refs(), 2);
    EXPECT_EQ(e->getCount(), 1);
    TFrailArray<IListener>::getListener(e->next())->notify();
    EXPECT_EQ(log, "a");
    e.reset();
    EXPECT_EQ(a->refs(), 1);
}
