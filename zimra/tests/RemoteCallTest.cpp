// Remote calls over memory streams: the byte forms of calls, answers and variable records, the serving
// side, and what a garbled or hostile peer gets back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "StreamTestSupport.h"
#include "zimra/CCastError.h"
#include "zimra/CDataInStream.h"
#include "zimra/CDataOutStream.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CRemoteException.h"
#include "zimra/CRemoteFunction.h"
#include "zimra/CRemoteStreamClient.h"
#include "zimra/CRemoteVarBool.h"
#include "zimra/CRemoteVarDouble.h"
#include "zimra/CRemoteVarInteger.h"
#include "zimra/CRemoteVarInteger64.h"
#include "zimra/CRemoteVarObject.h"
#include "zimra/CRemoteVarString.h"
#include "zimra/CRemoteVarURI.h"
#include "zimra/CRemoteVoid.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;
using namespace streamtest;

namespace {

// Wire elements, built by hand so that the tests check bytes, not our own writer.
std::string le32(uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
std::string text(const std::string& s) { return le32(static_cast<uint32_t>(s.size())) + s; }

String u8(const std::string& s) { return fromUTF8(std::string_view(s)); }

class GetLog : public CRemoteFunction {
public:
    GetLog() : CRemoteFunction(String("getLog")), result(create<CRemoteVarString>(String("Result"))) {
        addResult(result);
    }
    void execute() override {
        ++executed;
        result->setValue(String("ab"));
    }
    P<CRemoteVarString> result;
    int executed = 0;
};

// A function with two text parameters and an integer result: the sum of their lengths.
class Measure : public CRemoteFunction {
public:
    Measure(const char* first = "a", const char* second = "b")
        : CRemoteFunction(String("measure")),
          a(create<CRemoteVarString>(String(first))),
          b(create<CRemoteVarString>(String(second))),
          total(create<CRemoteVarInteger>(String("Result"))) {
        addParameter(a);
        addParameter(b);
        addResult(total);
    }
    void execute() override {
        if (a->getValue()->getLength() > 100)
            throw CRemoteException(String("too long"));
        total->setValue(a->getValue()->getLength() + b->getValue()->getLength());
    }
    P<CRemoteVarString> a, b;
    P<CRemoteVarInteger> total;
};

class Notify : public CRemoteVoid {
public:
    Notify() : CRemoteVoid(String("notify")), value(create<CRemoteVarInteger>(String("value"))) {
        addParameter(value);
    }
    void execute() override { received.push_back(value->getValue()); }
    P<CRemoteVarInteger> value;
    std::vector<int32_t> received;
};

// A serialisable object of one 32-bit number.
class Counter : public CObject, public virtual ISerializable {
public:
    explicit Counter(int32_t n = 0) : n(n) {}
    void serialize(IDataOutStream& out) const override { out.writeInt32(n); }
    bool deserialize(IDataInStream& in) override {
        n = in.readInt32();
        return true;
    }
    int32_t n;
};

struct Endpoint {
    explicit Endpoint(const std::string& incoming = "")
        : in(streamOf(incoming)), out(create<CMemoryIOStream>()), client(create<CRemoteStreamClient>(in, out)) {}
    std::string written() { return bytesOf(*out); }
    P<CMemoryIOStream> in;
    P<CMemoryIOStream> out;
    P<CRemoteStreamClient> client;
};

std::string messageOf(const CRemoteException& error) { return utf8(error.getMessage()); }

TEST(RemoteCall, CallAndAnswerOfTheWorkedExampleMatchByteForByte) {
    const std::string answer = text("return") + text("Result") + text("ab");
    ASSERT_EQ(answer.size(), 26u);
    Endpoint caller(answer);
    P<GetLog> getLog = create<GetLog>();
    EXPECT_EQ(utf8(caller.client->callString(*getLog)), "ab");
    EXPECT_EQ(caller.written(), text("function") + text("getLog"));
    EXPECT_EQ(caller.written().size(), 22u);

    Endpoint server(caller.written());
    P<GetLog> served = create<GetLog>();
    server.client->registerProcedure(served);
    EXPECT_TRUE(server.client->serveCall());
    EXPECT_EQ(served->executed, 1);
    EXPECT_EQ(server.written(), answer);
}

TEST(RemoteCall, QuitIsAOneWayCallThatWaitsForNothing) {
    Endpoint caller;
    caller.client->quit();
    EXPECT_EQ(caller.written(), text("void") + text("Quit"));
}

TEST(RemoteCall, VariableRecordsHaveTheirWireForms) {
    P<CMemoryIOStream> out = create<CMemoryIOStream>();
    P<CDataOutStream> data = create<CDataOutStream>(P<IOutStream>(out));
    create<CRemoteVarBool>(String("b"), true)->serialize(*data);
    create<CRemoteVarInteger>(String("i"), -2)->serialize(*data);
    create<CRemoteVarInteger64>(String("l"), int64_t(1) << 40)->serialize(*data);
    create<CRemoteVarDouble>(String("d"), 1.0)->serialize(*data);
    create<CRemoteVarString>(String("s"), u8("\xC3\xA4"))->serialize(*data);
    create<CRemoteVarURI>(String("u"), P<IURI>(create<CURI>(String("file:///x"))))->serialize(*data);
    create<CRemoteVarURI>(String("u"))->serialize(*data);
    create<CRemoteVarObject>(String("o"), P<ISerializable>(create<Counter>(7)))->serialize(*data);
    create<CRemoteVarObject>(String("o"))->serialize(*data);
    const std::string expected = text("b") + "\x01" + text("i") + le32(0xFFFFFFFE) + text("l") +
                                 std::string("\0\0\0\0\0\x01\0\0", 8) + text("d") +
                                 std::string("\0\0\0\0\0\0\xF0\x3F", 8) + text("s") + text("\xC3\xA4") +
                                 std::string(1, '\0') + text("file:///x") + "\x01" + text("o") +
                                 std::string(1, '\0') + le32(7) + le32(123456) + text("o") + "\x01";
    EXPECT_EQ(bytesOf(*out), expected);
}

TEST(RemoteCall, VariablesReadTheirRecordsBack) {
    const std::string wire = text("b") + "\x02" + text("s") + le32(0) + std::string(1, '\0') + text("file:///a%20b") +
                             text("o") + std::string(1, '\0') + le32(42) + le32(123456) + text("o") + "\x01";
    P<CDataInStream> in = create<CDataInStream>(P<IInStream>(streamOf(wire)));
    P<CRemoteVarBool> b = create<CRemoteVarBool>(String("b"));
    P<CRemoteVarString> s = create<CRemoteVarString>(String("s"), String("old"));
    P<CRemoteVarURI> u = create<CRemoteVarURI>(String("u"));
    P<Counter> target = create<Counter>();
    P<CRemoteVarObject> o = create<CRemoteVarObject>(String("o"), P<ISerializable>(target));
    b->deserialize(*in);
    s->deserialize(*in);
    u->deserialize(*in);
    o->deserialize(*in);
    EXPECT_TRUE(b->getValue());  // any byte but 0
    EXPECT_EQ(utf8(s->getValue()), "");
    ASSERT_TRUE(u->getValue());
    EXPECT_EQ(utf8(u->getValue()->toString()), "file:///a%20b");
    EXPECT_EQ(target->n, 42);
    // A null object leaves the value null and the read target as it was.
    o->deserialize(*in);
    EXPECT_FALSE(o->getValue());
    EXPECT_EQ(o->getReadTarget().get(), static_cast<ISerializable*>(target.get()));
}

TEST(RemoteCall, ReadFailuresNameTheirCause) {
    const struct {
        std::string wire;
        const char* message;
    } cases[] = {
        {text("x") + le32(1), "Parameter not expected"},
        {text("Result") + std::string(1, '\0') + le32(1) + le32(654321),
         "Error reading Result:Error in object serialization.. write/read differ?"},
        {le32(0x7FFFFFF0), "Invalid text length in remote message: 2147483632"},
        {le32(0xFFFFFFFF), "Invalid text length in remote message: -1"},
    };
    for (const auto& c : cases) {
        P<CDataInStream> in = create<CDataInStream>(P<IInStream>(streamOf(c.wire)));
        P<CRemoteVarObject> var = create<CRemoteVarObject>(String("Result"), P<ISerializable>(create<Counter>()));
        try {
            var->deserialize(*in);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const CRemoteException& error) {
            EXPECT_EQ(messageOf(error), c.message);
            EXPECT_EQ(utf8(error.getDescription()), "");
        }
    }
}

TEST(RemoteCall, AnswersOtherThanReturnFailTheCall) {
    const struct {
        std::string answer;
        const char* message;
    } cases[] = {
        {text("my Error: disk full"), "my Error: disk full"},
        {text("notfound"), "Remote Procedure not found on host: getLog"},
        {text("ok"), "Unexpected return received: ok"},
        {text("return") + text("Other") + text("ab"), "Parameter not expected"},
    };
    for (const auto& c : cases) {
        Endpoint caller(c.answer);
        P<GetLog> getLog = create<GetLog>();
        try {
            caller.client->call(*getLog);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const CRemoteException& error) {
            EXPECT_EQ(messageOf(error), c.message);
        }
    }
}

TEST(RemoteCall, FunctionsWithoutParametersOrResultsSendAndReadTheBareMessage) {
    class Ping : public CRemoteFunction {
    public:
        Ping() : CRemoteFunction(String("ping")) {}
        void execute() override {}
    };
    Endpoint caller(text("return"));
    P<Ping> ping = create<Ping>();
    caller.client->call(*ping);
    EXPECT_EQ(caller.written(), text("function") + text("ping"));
}

TEST(RemoteCall, TypedCallsRefuseAFirstResultOfAnotherKind) {
    Endpoint caller(text("return") + text("Result") + text("ab"));
    P<GetLog> getLog = create<GetLog>();
    EXPECT_THROW(caller.client->callInteger(*getLog), CCastError);
}

TEST(RemoteCall, CallObjectReadsTheAnswerIntoTheCallersObject) {
    class Fetch : public CRemoteFunction {
    public:
        Fetch() : CRemoteFunction(String("fetch")) { addResult(create<CRemoteVarObject>(String("Result"))); }
        void execute() override {}
    };
    Endpoint caller(text("return") + text("Result") + std::string(1, '\0') + le32(99) + le32(123456));
    P<Fetch> fetch = create<Fetch>();
    P<Counter> mine = create<Counter>();
    P<ISerializable> got = caller.client->callObject(*fetch, mine);
    EXPECT_EQ(got.get(), static_cast<ISerializable*>(mine.get()));
    EXPECT_EQ(mine->n, 99);
}

TEST(RemoteCall, ServingMatchesParametersByNameAndOrder) {
    P<Measure> sent = create<Measure>();
    sent->a->setValue(String("xyz"));
    sent->b->setValue(String("12"));
    Endpoint caller(text("return") + text("Result") + le32(5));
    EXPECT_EQ(caller.client->callInteger(*sent), 5);
    const std::string call = caller.written();
    EXPECT_EQ(call, text("function") + text("measure") + text("a") + text("xyz") + text("b") + text("12"));

    Endpoint server(call);
    server.client->registerProcedure(create<Measure>());
    EXPECT_TRUE(server.client->serveCall());
    EXPECT_EQ(server.written(), text("return") + text("Result") + le32(5));

    // A server that declares the parameters the other way round fails on the first one, and the caller is
    // answered with the failure instead of being left waiting.
    Endpoint swapped(call);
    swapped.client->registerProcedure(create<Measure>("b", "a"));
    try {
        swapped.client->serveCall();
        ADD_FAILURE();
    } catch (const CRemoteException& error) {
        EXPECT_EQ(messageOf(error), "Parameter not expected");
    }
    EXPECT_EQ(swapped.written(), text("Error: Parameter not expected"));
}

TEST(RemoteCall, ServingRefusesWhatItDoesNotKnow) {
    // An unknown kind: nothing is served and nothing is answered.
    Endpoint ping(text("ping") + text("x"));
    EXPECT_FALSE(ping.client->serveCall());
    EXPECT_EQ(ping.written(), "");

    // An unknown function is answered with "notfound"; its arguments are dropped with it.
    Endpoint unknownFunction(text("function") + text("getLog") + text("arg") + text("value"));
    EXPECT_FALSE(unknownFunction.client->serveCall());
    EXPECT_EQ(unknownFunction.written(), text("notfound"));
    EXPECT_EQ(unknownFunction.in->getPosition(), unknownFunction.in->getSize());

    // An unknown one-way call fails on this side only.
    Endpoint unknownVoid(text("void") + text("nothing") + le32(7));
    try {
        unknownVoid.client->serveCall();
        ADD_FAILURE();
    } catch (const CRemoteException& error) {
        EXPECT_EQ(messageOf(error), "Remote Procedure not found on this computer");
    }
    EXPECT_EQ(unknownVoid.written(), "");
    EXPECT_EQ(unknownVoid.in->getPosition(), unknownVoid.in->getSize());
}

TEST(RemoteCall, AFailingProcedureAnswersWithAnErrorText) {
    const std::string longText(200, 'x');
    Endpoint server(text("function") + text("measure") + text("a") + text(longText) + text("b") + text(""));
    server.client->registerProcedure(create<Measure>());
    EXPECT_THROW(server.client->serveCall(), CRemoteException);
    EXPECT_EQ(server.written(), text("Error: too long"));

    // The caller sees the text as it stands.
    Endpoint caller(server.written());
    P<Measure> measure = create<Measure>();
    try {
        caller.client->call(*measure);
        ADD_FAILURE();
    } catch (const CRemoteException& error) {
        EXPECT_EQ(messageOf(error), "Error: too long");
    }
}

TEST(RemoteCall, HostileLengthsAreRefusedBeforeTheyAreWaitedFor) {
    // A kind text that claims 2 GiB: refused at once, the rest dropped.
    Endpoint server(le32(0x7FFFFFFF) + "function");
    EXPECT_FALSE(server.client->serveCall());
    EXPECT_EQ(server.written(), "");

    // A parameter text that claims more than the limit: the caller is answered with the failure.
    Endpoint big(text("function") + text("measure") + text("a") + le32(CRemoteVar::kMaxTextBytes + 1));
    big.client->registerProcedure(create<Measure>());
    EXPECT_THROW(big.client->serveCall(), CRemoteException);
    EXPECT_EQ(big.written(), text("Error: Invalid text length in remote message: 67108865"));
}

TEST(RemoteCall, OneWayCallsAreServedWithoutAnswer) {
    Endpoint server(text("void") + text("notify") + text("value") + le32(3));
    P<Notify> notify = create<Notify>();
    server.client->registerProcedure(notify);
    EXPECT_TRUE(server.client->processNextCall());
    EXPECT_EQ(notify->received, std::vector<int32_t>{3});
    EXPECT_EQ(server.written(), "");
}

TEST(RemoteCall, AKindThatDisagreesWithTheProcedureKeepsTheStreamInStep) {
    // A function called as one-way gets no answer; a one-way procedure called as function is answered.
    Endpoint voidCall(text("void") + text("getLog"));
    P<GetLog> getLog = create<GetLog>();
    voidCall.client->registerProcedure(getLog);
    EXPECT_TRUE(voidCall.client->serveCall());
    EXPECT_EQ(voidCall.written(), "");

    Endpoint functionCall(text("function") + text("notify") + text("value") + le32(1));
    functionCall.client->registerProcedure(create<Notify>());
    EXPECT_TRUE(functionCall.client->serveCall());
    EXPECT_EQ(functionCall.written(), text("return"));
}

TEST(RemoteCall, ACallOfThePeerArrivingBeforeTheAnswerIsServedFirst) {
    // Both sides called at once: the peer's call reaches us while we wait for our answer.
    Endpoint caller(text("void") + text("notify") + text("value") + le32(8) + text("function") + text("getLog") +
                    text("return") + text("Result") + text("ab"));
    P<Notify> notify = create<Notify>();
    P<GetLog> served = create<GetLog>();
    caller.client->registerProcedure(notify);
    caller.client->registerProcedure(served);
    P<GetLog> mine = create<GetLog>();
    EXPECT_EQ(utf8(caller.client->callString(*mine)), "ab");
    EXPECT_EQ(notify->received, std::vector<int32_t>{8});
    EXPECT_EQ(served->executed, 1);
    EXPECT_EQ(caller.written(),
              text("function") + text("getLog") + text("return") + text("Result") + text("ab"));
}

TEST(RemoteCall, WorkThreadsNeedAPipe) {
    Endpoint endpoint;
    try {
        endpoint.client->workInThread(10);
        ADD_FAILURE();
    } catch (const CRemoteException& error) {
        EXPECT_EQ(messageOf(error), "Work in Thread only possible with named Pipe Streams");
    }
}

}  // namespace
