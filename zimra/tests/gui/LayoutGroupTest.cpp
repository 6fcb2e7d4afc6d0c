// Layout groups: item order, nesting, lookup, dissolving, and the layout steps with and without a layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/CLayoutGroup.h"

namespace zimra::gui::test {
namespace {

// A group that counts the layout steps it is asked for.
class CCountingGroup : public CLayoutGroup {
public:
    explicit CCountingGroup(const char* name) : CLayoutGroup(nullptr, nullptr, nullptr) { setName(String(name)); }
    bool updateLayout(bool force) override {
        ++updates;
        return CLayoutGroup::updateLayout(force);
    }
    void placeAt(const CPoint& point) override {
        placed.push_back(point);
        CLayoutGroup::placeAt(point);
    }
    int updates = 0;
    std::vector<CPoint> placed;
};

// A layout that records what its group asks of it.
class CRecordingLayout : public CObject, public virtual ILayout {
public:
    void setClient(ILayoutClient* c) override { clients.push_back(c); }
    void invalidate() override { steps += "invalidate "; }
    bool update(bool) override {
        steps += "update ";
        return false;
    }
    void layoutChildren() override { steps += "children "; }
    void place(const CPoint&) override { steps += "place "; }
    void setLayoutInfo(const LayoutInfo& info) override { assigned = info; }
    LayoutInfo computeLayoutInfo(int32_t) override { return LayoutInfo(30, 20, true, true); }
    bool needsLayout() override { return true; }
    void constrain(LayoutInfo& info) override { info.width = std::min(info.width, 100); }
    void apply(const CRect& rect) override { applied = rect; }
    std::vector<ILayoutClient*> clients;
    std::string steps;
    LayoutInfo assigned;
    CRect applied;
};

// Tells when it goes away.
class CDestructionProbe : public CLayoutGroup {
public:
    explicit CDestructionProbe(bool& destroyed) : CLayoutGroup(nullptr, nullptr, nullptr), destroyed(destroyed) {}
    ~CDestructionProbe() override { destroyed = true; }
    bool& destroyed;
};

std::vector<std::string> namesOf(ILayoutGroup& group) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < group.getItemCount(); ++i)
        names.push_back(utf8(group.getItem(i)->getName()));
    return names;
}

TEST(CLayoutGroup, InsertsBeforeASuccessorOrAppends) {
    auto group = create<CLayoutGroup>(nullptr, nullptr, nullptr);
    auto a = create<CCountingGroup>("a");
    auto b = create<CCountingGroup>("b");
    auto c = create<CCountingGroup>("c");
    auto stranger = create<CCountingGroup>("x");
    group->insertItem(a, nullptr);
    group->insertItem(b, stranger.get());
    group->insertItem(c, a.get());
    EXPECT_EQ(namesOf(*group), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(a->getParentGroup().get(), static_cast<ILayoutGroup*>(group.get()));
}

TEST(CLayoutGroup, RemovingAnAbsentItemStillClearsItsBackPointer) {
    auto group = create<CLayoutGroup>(nullptr, nullptr, nullptr);
    auto item = create<CCountingGroup>("a");
    item->setParentGroup(group.get());
    EXPECT_FALSE(group->removeItem(item.get()));
    EXPECT_FALSE(item->getParentGroup());
    group->insertItem(item, nullptr);
    EXPECT_TRUE(group->removeItem(item.get()));
    EXPECT_EQ(group->getItemCount(), 0);
}

TEST(CLayoutGroup, FindsDirectItemsBeforeNestedOnes) {
    auto group = create<CLayoutGroup>(nullptr, nullptr, nullptr);
    P<ILayoutGroup> nested = group->addGroup(nullptr, nullptr, nullptr);
    auto deep = create<CCountingGroup>("same");
    nested->insertItem(deep, nullptr);
    auto direct = create<CCountingGroup>("same");
    group->insertItem(direct, nullptr);
    EXPECT_EQ(group->findItem(String("same"), true).get(), static_cast<ILayoutItem*>(direct.get()));
    group->removeItem(direct.get());
    EXPECT_FALSE(group->findItem(String("same"), false));
    EXPECT_EQ(group->findItem(String("same"), true).get(), static_cast<ILayoutItem*>(deep.get()));
    EXPECT_FALSE(group->findItem(String("sam"), true));
}

TEST(CLayoutGroup, DissolvingMovesTheItemsInOrder) {
    auto group = create<CLayoutGroup>(nullptr, nullptr, nullptr);
    group->insertItem(create<CCountingGroup>("first"), nullptr);
    P<ILayoutGroup> nested = group->addGroup(nullptr, nullptr, nullptr);
    nested->insertItem(create<CCountingGroup>("n1"), nullptr);
    nested->insertItem(create<CCountingGroup>("n2"), nullptr);
    EXPECT_TRUE(group->dissolveGroup(nested.get(), nullptr));
    EXPECT_EQ(namesOf(*group), (std::vector<std::string>{"first", "n1", "n2"}));
    EXPECT_EQ(group->getItem(1)->getParentGroup().get(), static_cast<ILayoutGroup*>(group.get()));
    EXPECT_FALSE(group->dissolveGroup(nested.get(), nullptr));
}

TEST(CLayoutGroup, RelayoutWithoutALayoutPlacesEveryItemWhereItIs) {
    auto group = create<CLayoutGroup>(nullptr, nullptr, nullptr);
    group->setRect(CRect(5, 5, 100, 50));
    auto a = create<CCountingGroup>("a");
    a->setPosition(CPoint(10, 20));
    a->setLayoutInfo(LayoutInfo(30, 40, true, true));
    auto inner = create<CCountingGroup>("inner");
    inner->setPosition(CPoint(1, 2));
    a->insertItem(inner, nullptr);
    group->insertItem(a, nullptr);
    group->relayout();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(inner->updates, 1);
    EXPECT_EQ(a->placed, std::vector<CPoint>{CPoint(10, 20)});
    EXPECT_EQ(inner->placed, std::vector<CPoint>{CPoint(1, 2)});
    // Invalidation cleared a's layout information; the relayout gave it no new one.
    EXPECT_EQ(a->getRect(), CRect(10, 20, 30, 40));
    EXPECT_EQ(inner->getRect(), CRect(1, 2, 0, 0));
    EXPECT_EQ(group->getRect(), CRect(5, 5, 100, 50));
}

TEST(CLayoutGroup, InvalidationKeepsTheSize) {
    auto group = create<CLayoutGroup>(nullptr, nullptr, nullptr);
    group->setLayoutInfo(LayoutInfo(7, 9, true, true));
    group->invalidateLayout();
    EXPECT_EQ(group->getLayoutInfo(), LayoutInfo(7, 9, false, false));
}

TEST(CLayoutGroup, HandsEveryStepToItsLayout) {
    auto layout = create<CRecordingLayout>();
    auto group = create<CLayoutGroup>(nullptr, layout, nullptr);
    ASSERT_EQ(layout->clients.size(), 1u);
    EXPECT_EQ(layout->clients[0], static_cast<ILayoutClient*>(group.get()));
    group->invalidateLayout();
    group->updateLayout(true);
    group->layoutChildren();
    group->placeAt(CPoint(1, 1));
    EXPECT_EQ(layout->steps, "invalidate update children place ");
    EXPECT_EQ(group->computeLayoutInfo(1), LayoutInfo(30, 20, true, true));
    EXPECT_TRUE(group->needsLayout());
    CSize size(300, 10);
    group->constrainSize(size);
    EXPECT_EQ(size, CSize(100, 10));
    group->setRect(CRect(4, 6, 50, 60));
    group->relayout();
    EXPECT_EQ(layout->applied, CRect(4, 6, 50, 60));
    group->setLayout(nullptr);
    ASSERT_EQ(layout->clients.size(), 2u);
    EXPECT_EQ(layout->clients[1], nullptr);
}

TEST(CLayoutGroup, DisposingTwiceReleasesTheItemsOnce) {
    auto group = create<CLayoutGroup>(nullptr, nullptr, nullptr);
    bool destroyed = false;
    auto item = create<CDestructionProbe>(destroyed);
    CDestructionProbe* raw = item.get();
    group->insertItem(item, nullptr);
    item.reset();
    group->dispose();
    EXPECT_TRUE(destroyed);
    group->dispose();
    EXPECT_EQ(group->getItemCount(), 0);
    (void)raw;
}

}  // namespace
}  // namespace zimra::gui::test
