// Fuzz target: serves arbitrary bytes as incoming remote calls and reads them as answers of a call, with
// procedures of every variable kind registered.
#include <cstddef>
#include <cstdint>

#include "zimra/CException.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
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
#include "zimra/Create.h"

namespace {

using namespace zimra;

class Payload : public CObject, public virtual ISerializable {
public:
    void serialize(IDataOutStream& out) const override { out.writeString(text); }
    bool deserialize(IDataInStream& in) override {
        text = in.readString();
        return in.readBool();
    }
    String text;
};

// Parameters and results of every kind, named "a" to "g"; the same shape serves as call and answer.
class Everything : public CRemoteFunction {
public:
    explicit Everything(const char* name) : CRemoteFunction(String(name)) {
        P<CRemoteVar> vars[] = {create<CRemoteVarBool>(String("a")), create<CRemoteVarInteger>(String("b")),
                                create<CRemoteVarInteger64>(String("c")), create<CRemoteVarDouble>(String("d")),
                                create<CRemoteVarString>(String("e")), create<CRemoteVarURI>(String("f")),
                                create<CRemoteVarObject>(String("g"), P<ISerializable>(create<Payload>()))};
        for (const P<CRemoteVar>& var : vars) {
            addParameter(var);
            addResult(var);
        }
    }
    void execute() override {}
};

class Ping : public CRemoteVoid {
public:
    Ping() : CRemoteVoid(String("ping")) { addParameter(create<CRemoteVarString>(String("text"))); }
    void execute() override {}
};

P<CMemoryIOStream> bytesStream(const std::uint8_t* data, std::size_t size) {
    return create<CMemoryIOStream>(
        P<IMemoryBlock>(create<CMemoryBlock>(static_cast<std::int32_t>(size), data)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    const bool asAnswer = (data[0] & 1) != 0;
    P<CMemoryIOStream> in = bytesStream(data + 1, size - 1);
    P<CMemoryIOStream> out = create<CMemoryIOStream>();
    P<CRemoteStreamClient> client = create<CRemoteStreamClient>(P<IInStream>(in), P<IOutStream>(out));
    client->registerProcedure(create<Everything>("all"));
    client->registerProcedure(create<Ping>());
    client->registerProcedure(create<CRemoteStreamClient::QuitProc>(nullptr));
    for (int round = 0; round < 32 && !in->isEndOfStream(); ++round) {
        try {
            if (asAnswer) {
                P<Everything> call = create<Everything>("all");
                client->call(*call);
            } else {
                client->serveCall();
            }
        } catch (const CException&) {
            // Refusing bytes that are no message is the point; crashing or hanging is the fault.
        }
    }
    return 0;
}
