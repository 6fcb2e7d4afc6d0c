// cast<T> and checkedCast<T>: the cast hook, delegates and aggregated objects.
#include <gtest/gtest.h>

#include <string>

#include "zimra/Cast.h"
#include "zimra/CObject.h"
#include "zimra/Create.h"

using namespace zimra;

namespace {

class IShape : public virtual IBase {};
class IColour : public virtual IBase {};

class Shape : public CObject, public IShape {};
class ColouredShape : public CObject, public IShape, public IColour {};

// Implements IColour but refuses to be seen as one.
class Refusing : public CObject, public IColour {
public:
    bool queryCast(const std::type_info& target, IBase*&, CastListNode*&) const override {
        return target != typeid(IColour);
    }
};

// Names a delegate and a list of aggregated objects.
class Composite : public CObject, public IShape {
public:
    bool queryCast(const std::type_info&, IBase*& delegate, CastListNode*& aggregates) const override {
        delegate = delegateObject;
        aggregates = first.object ? const_cast<CastListNode*>(&first) : nullptr;
        return true;
    }
    IBase* delegateObject = nullptr;
    CastListNode first, second;
};

}  // namespace

TEST(Cast, NullObjectGivesNullWithoutError) {
    EXPECT_EQ(cast<IShape>(static_cast<IBase*>(nullptr)), nullptr);
    EXPECT_EQ(checkedCast<IShape>(static_cast<IBase*>(nullptr)), nullptr);
}

TEST(Cast, CrossesBetweenInterfacesOfOneObject) {
    P<ColouredShape> object = create<ColouredShape>();
    IShape* shape = object.get();
    IColour* colour = cast<IColour>(shape);
    EXPECT_EQ(colour, static_cast<IColour*>(object.get()));
    EXPECT_EQ(checkedCast<ColouredShape>(colour), object.get());
}

TEST(Cast, MismatchGivesNullOrCastErrorNamingBothTypes) {
    P<Shape> object = create<Shape>();
    EXPECT_EQ(cast<IColour>(object.get()), nullptr);
    try {
        checkedCast<IColour>(object.get());
        FAIL() << "no CCastError";
    } catch (const CCastError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Shape"), std::string::npos) << message;
        EXPECT_NE(message.find("IColour"), std::string::npos) << message;
        EXPECT_EQ(error.getDescription(), "Cast error");
    }
}

TEST(Cast, RefusedTypeIsNeverReturnedEvenWhenImplemented) {
    P<Refusing> object = create<Refusing>();
    EXPECT_EQ(cast<IColour>(object.get()), nullptr);
    EXPECT_THROW(checkedCast<IColour>(object.get()), CCastError);
    EXPECT_NE(cast<Refusing>(object.get()), nullptr);
}

TEST(Cast, DelegateAnswersInsteadOfTheObject) {
    P<Composite> composite = create<Composite>();
    P<ColouredShape> delegate = create<ColouredShape>();
    P<Shape> plainDelegate = create<Shape>();

    composite->delegateObject = delegate.get();
    EXPECT_EQ(cast<IShape>(composite.get()), static_cast<IShape*>(delegate.get()));
    // The delegate's answer stands even when it is null and the object itself would match.
    composite->delegateObject = plainDelegate.get();
    EXPECT_EQ(cast<IColour>(composite.get()), nullptr);
    // Without following the delegate, the object itself is tried first.
    EXPECT_EQ(cast<IShape>(composite.get(), false), static_cast<IShape*>(composite.get()));
}

TEST(Cast, AggregatesAreTriedInOrderAfterTheObject) {
    P<Composite> composite = create<Composite>();
    P<Shape> shapeOnly = create<Shape>();
    P<ColouredShape> firstColoured = create<ColouredShape>();
    P<ColouredShape> secondColoured = create<ColouredShape>();
    composite->first = {shapeOnly.get(), nullptr, &composite->second};
    composite->second = {firstColoured.get(), nullptr, nullptr};
    EXPECT_EQ(cast<IColour>(composite.get()), static_cast<IColour*>(firstColoured.get()));
    composite->first.object = secondColoured.get();
    EXPECT_EQ(cast<IColour>(composite.get()), static_cast<IColour*>(secondColoured.get()));
    // The object itself wins over its aggregates.
    EXPECT_EQ(cast<IShape>(composite.get()), static_cast<IShape*>(composite.get()));
}
