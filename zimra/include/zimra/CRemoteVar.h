// A named parameter or result of a remote procedure, written to and read from the call's byte stream.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/ISerializable.h"
#include "zimra/String.h"

namespace zimra {

class IDataInStream;
class IDataOutStream;

// Each kind writes its record (mostly the name as a text, then the value) through serialize and reads it
// back through deserialize, which first checks that the name on the wire is this variable's name
// (CRemoteException "Parameter not expected" otherwise). The name never changes.
class CRemoteVar : public CObject, public virtual ISerializable {
public:
    // The longest text a peer may announce for a name or a text value; longer counts are refused before
    // anything is allocated, so a damaged or hostile length cannot make the reader wait for gigabytes.
    static constexpr int32_t kMaxTextBytes = 64 << 20;

    explicit CRemoteVar(const String& name);
    ~CRemoteVar() override;

    String getName() const { return name; }

    // A text of the wire format (32-bit byte count, UTF-8 bytes) whose count must lie in 0..limit;
    // CRemoteException otherwise. The bytes are read in pieces as they arrive.
    static String readText(IDataInStream& in, int32_t limit = kMaxTextBytes);

protected:
    void writeName(IDataOutStream& out) const;
    // Reads the name on the wire and refuses any other than this variable's own.
    void readName(IDataInStream& in) const;

private:
    const String name;
};

}  // namespace zimra
