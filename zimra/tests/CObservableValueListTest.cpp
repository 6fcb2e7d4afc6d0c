// Observable value lists: who hears which change, in what order, and what stays silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValueTestText.h"
#include "zimra/CInt.h"
#include "zimra/CObservableValueList.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

namespace {

class Recorder : public CObject, public virtual IValueListListener {
public:
    Recorder(std::string id, std::vector<std::string>* log) : id(std::move(id)), log(log) {}

    void valueChanged(IObservableValueList*, const String& name) override { note("changed", name); }
    void valueAdded(IObservableValueList* list, const String& name) override {
        note("added", name);
        if (leaveOnAdd)
            list->removeListener(this);
    }
    void valueRemoved(IObservableValueList*, const String& name) override { note("removed", name); }
    void cleared(IObservableValueList*) override { log->push_back(id + " cleared"); }

    bool leaveOnAdd = false;

private:
    void note(const char* what, const String& name) { log->push_back(id + " " + what + " " + utf8(name)); }

    std::string id;
    std::vector<std::string>* log;
};

}  // namespace

TEST(CObservableValueList, NewestListenerHearsFirstOfAddsAndChanges) {
    std::vector<std::string> log;
    P<CObservableValueList> list = create<CObservableValueList>(false);
    list->addListener(create<Recorder>("A", &log).get());
    P<Recorder> b = create<Recorder>("B", &log);
    list->addFrailListener(b.get());

    EXPECT_TRUE(list->set(str("Name"), create<CInt>(1)));
    EXPECT_FALSE(list->set(str("NAME"), create<CInt>(2)));
    EXPECT_EQ(log, (std::vector<std::string>{"B added Name", "A added Name", "B changed NAME",
                                             "A changed NAME"}));
    EXPECT_TRUE(list->removeListener(b.get()));
    EXPECT_FALSE(list->removeListener(b.get()));
}

TEST(CObservableValueList, TypedSettersAndAssignStoreSilently) {
    std::vector<std::string> log;
    P<CObservableValueList> list = create<CObservableValueList>(true);
    P<Recorder> a = create<Recorder>("A", &log);
    list->addFrailListener(a.get());

    list->setInt(str("n"), 3);
    list->setString(str("s"), str("x"));
    list->setDouble(str("d"), 0.5);
    EXPECT_NE(cast<CInt>(list->get(str("n")).get()), nullptr);
    EXPECT_EQ(list->getDouble(str("d"), 0), 0.5);
    P<CValueList> other = create<CValueList>(true);
    other->setInt(str("o"), 1);
    list->assign(static_cast<const IValueList&>(*other));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(list->has(str("o")));
    EXPECT_FALSE(list->has(str("n")));

    list->set(str("o"), create<CInt>(2));
    EXPECT_EQ(log, std::vector<std::string>{"A changed o"});
    list->removeListener(a.get());
}

TEST(CObservableValueList, RemoveAndClearNotifyOnlyWhenTheyShould) {
    std::vector<std::string> log;
    P<CObservableValueList> list = create<CObservableValueList>(true);
    P<Recorder> a = create<Recorder>("A", &log);
    list->addFrailListener(a.get());

    EXPECT_FALSE(list->remove(str("absent")));
    EXPECT_TRUE(log.empty());
    list->clear();
    EXPECT_EQ(log, std::vector<std::string>{"A cleared"});
    list->setInt(str("k"), 1);
    EXPECT_TRUE(list->remove(str("k")));
    EXPECT_EQ(log.back(), "A removed k");
    list->removeListener(a.get());
}

TEST(CObservableValueList, AListenerLeavingDuringANotificationSkipsNobody) {
    std::vector<std::string> log;
    P<CObservableValueList> list = create<CObservableValueList>(true);
    P<Recorder> a = create<Recorder>("A", &log);
    P<Recorder> b = create<Recorder>("B", &log);
    P<Recorder> c = create<Recorder>("C", &log);
    list->addFrailListener(a.get());
    list->addListener(b.get());
    list->addFrailListener(c.get());
    b->leaveOnAdd = true;

    list->setInt(str("silent"), 0);
    list->set(str("k"), create<CInt>(1));
    list->set(str("j"), create<CInt>(1));
    EXPECT_EQ(log, (std::vector<std::string>{"C added k", "B added k", "A added k", "C added j",
                                             "A added j"}));
    list->removeListener(a.get());
    list->removeListener(c.get());
}

TEST(CObservableValueList, ClonesShareValuesButNoListeners) {
    std::vector<std::string> log;
    P<CObservableValueList> list = create<CObservableValueList>(false);
    P<Recorder> a = create<Recorder>("A", &log);
    list->addFrailListener(a.get());
    list->setInt(str("K"), 1);

    P<IValueList> copy = list->clone();
    auto* observable = cast<CObservableValueList>(copy.get());
    ASSERT_NE(observable, nullptr);
    EXPECT_FALSE(observable->isCaseSensitive());
    EXPECT_EQ(copy->get(str("k")), list->get(str("K")));
    copy->set(str("new"), create<CInt>(2));
    copy->clear();
    EXPECT_TRUE(log.empty());
    list->removeListener(a.get());
}
