// The empty enumerator and chains of enumerators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zimra/CEmptyEnum.h"
#include "zimra/CEndOfEnumError.h"
#include "zimra/CMultiEnum.h"
#include "zimra/Create.h"

using namespace zimra;

namespace {

class Item : public CObject {
public:
    explicit Item(int id) : id(id) {}
    int id;
};

// Walks a fixed list; reports -1 as its count when asked to.
class ListEnum : public CObject, public IEnum {
public:
    ListEnum(std::vector<P<Item>> items, bool countKnown = true) : items(std::move(items)), countKnown(countKnown) {}
    bool hasMoreElements() override { return index < items.size(); }
    int32_t getCount() override { return countKnown ? static_cast<int32_t>(items.size()) : -1; }
    P<IBase> next() override {
        if (index >= items.size())
            throw CEndOfEnumError(this);
        return items[index++];
    }
    PC<IBase> nextConst() override { return next(); }
    void reset() override { index = 0; }

private:
    std::vector<P<Item>> items;
    size_t index = 0;
    bool countKnown;
};

P<ListEnum> listOf(std::vector<int> ids, bool countKnown = true) {
    std::vector<P<Item>> items;
    for (int id : ids)
        items.push_back(create<Item>(id));
    return create<ListEnum>(std::move(items), countKnown);
}

std::vector<int> drain(IEnum& e) {
    std::vector<int> ids;
    while (e.hasMoreElements())
        ids.push_back(dynamic_cast<Item*>(e.next().get())->id);
    return ids;
}

}  // namespace

TEST(CEmptyEnum, HasNothing) {
    P<CEmptyEnum> e = create<CEmptyEnum>();
    EXPECT_FALSE(e->hasMoreElements());
    EXPECT_EQ(e->getCount(), 0);
    EXPECT_THROW(e->next(), CEndOfEnumError);
    EXPECT_THROW(e->nextConst(), CEndOfEnumError);
}

TEST(CMultiEnum, YieldsTheSubEnumeratorsInOrderSkippingEmptyOnes) {
    P<CMultiEnum> multi = create<CMultiEnum>();
    multi->addSubEnum(listOf({1, 2}));
    multi->addSubEnum(listOf({}));
    multi->addSubEnum(listOf({3, 4, 5}));
    EXPECT_EQ(multi->getCount(), 5);
    EXPECT_EQ(drain(*multi), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_THROW(multi->next(), CEndOfEnumError);
    // Reset rewinds the chain but not the exhausted sub-enumerators.
    multi->reset();
    EXPECT_FALSE(multi->hasMoreElements());
}

TEST(CMultiEnum, CountIsUnknownWhenAnySubEnumeratorsIs) {
    P<CMultiEnum> multi = create<CMultiEnum>();
    multi->addSubEnum(listOf({1}));
    multi->addSubEnum(listOf({2}, false));
    multi->addSubEnum(listOf({3}));
    EXPECT_EQ(multi->getCount(), -1);
    EXPECT_EQ(drain(*multi), (std::vector<int>{1, 2, 3}));
}

TEST(CMultiEnum, WithoutSubEnumeratorsIsEmpty) {
    P<CMultiEnum> multi = create<CMultiEnum>();
    EXPECT_FALSE(multi->hasMoreElements());
    EXPECT_EQ(multi->getCount(), 0);
    EXPECT_THROW(multi->nextConst(), CEndOfEnumError);
}

TEST(CMultiEnum, RefusesSubEnumeratorsAfterFirstUse) {
    P<CMultiEnum> multi = create<CMultiEnum>();
    multi->getCount();
    try {
        multi->addSubEnum(listOf({1}));
        FAIL() << "no error";
    } catch (const CInvalidObjectStateError& error) {
        EXPECT_NE(std::string(error.what()).find("No more sub enums can be added to a multi enum after one of "
                                                 "its IEnum methods has been called."),
                  std::string::npos);
    }
    P<CConstMultiEnum> constMulti = create<CConstMultiEnum>();
    constMulti->addSubEnum(listOf({7}));
    EXPECT_TRUE(constMulti->hasMoreElements());
    EXPECT_THROW(constMulti->addSubEnum(listOf({8})), CInvalidObjectStateError);
    EXPECT_EQ(dynamic_cast<const Item*>(constMulti->nextConst().get())->id, 7);
    EXPECT_THROW(constMulti->nextConst(), CEndOfEnumError);
}
