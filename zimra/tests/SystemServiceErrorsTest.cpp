// The errors of the system services and the mutex factory of the global object factory.
#include <gtest/gtest.h>

#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CNoSuchObjectError.h"
#include "zimra/COutOfmemoryException.h"
#include "zimra/IMutexFactory.h"

#include "StreamTestSupport.h"

using namespace zimra;
using streamtest::utf8;

TEST(SystemServiceErrors, EmptyTextsGetTheirDefaults) {
    struct Case {
        CException error;
        const char* message;
        const char* description;
    };
    const Case cases[] = {
        {CNoSuchObjectError(String("")), "No such object.", "Error"},
        {CNoSuchObjectError(), "No such object.", "Error"},
        {CNoSuchObjectError(String("No sub system of type X was found.")), "No sub system of type X was found.",
         "Error"},
        {COutOfmemoryException(String("")), "Unspecified error", "OutOfMemory"},
        {COutOfmemoryException(String("Not enought memory for 'IP_ADAPTER_ADDRESSES'")),
         "Not enought memory for 'IP_ADAPTER_ADDRESSES'", "OutOfMemory"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(c.error.getMessage()), c.message);
        EXPECT_EQ(utf8(c.error.getDescription()), c.description);
    }
}

TEST(SystemServiceErrors, OutOfMemoryIsNoError) {
    EXPECT_THROW(throw CNoSuchObjectError(), CError);
    try {
        throw COutOfmemoryException();
    } catch (const CError&) {
        FAIL() << "COutOfmemoryException is caught as CError";
    } catch (const CException& error) {
        COutOfmemoryException copy(static_cast<const COutOfmemoryException&>(error));
        EXPECT_EQ(utf8(copy.getDescription()), "OutOfMemory");
    }
}

TEST(SystemServiceErrors, MutexFactoryComesFromTheGlobalObjectFactory) {
    P<IMutexFactory>& factory = get<IMutexFactory>();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory.get(), get<IMutexFactory>().get());
    P<IMutex> mutex = factory->createMutex();
    mutex->lock();
    EXPECT_TRUE(mutex->tryLock(0));  // re-entrant
    mutex->unlock();
    mutex->unlock();
}
