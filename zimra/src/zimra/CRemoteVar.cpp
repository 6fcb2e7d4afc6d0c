// The name record shared by the remote-call variables, and the bounded text reader of the wire format.
#include "zimra/CRemoteVar.h"

#include <algorithm>
#include <string>

#include "zimra/CRemoteException.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"
#include "zimra/StringConversion.h"

namespace zimra {

CRemoteVar::CRemoteVar(const String& name) : name(name) {}

CRemoteVar::~CRemoteVar() = default;

String CRemoteVar::readText(IDataInStream& in, int32_t limit) {
    const int32_t count = in.readInt32();
    if (count < 0 || count > limit) {
        throw CRemoteException(String("Invalid text length in remote message: ") + String::fromInt(count));
    }
    // Grown piece by piece, so that memory follows the bytes that really arrive.
    constexpr int32_t kPiece = 64 * 1024;
    std::string bytes;
    int32_t done = 0;
    while (done < count) {
        const int32_t piece = std::min(kPiece, count - done);
        bytes.resize(static_cast<size_t>(done + piece));
        in.readFully(bytes.data() + done, piece);
        done += piece;
    }
    return fromUTF8(std::string_view(bytes));
}

void CRemoteVar::writeName(IDataOutStream& out) const { out.writeString(name); }

void CRemoteVar::readName(IDataInStream& in) const {
    const String onWire = readText(in);
    if (onWire->compareTo(name.get()) != 0)
        throw CRemoteException(String("Parameter not expected"));
}

}  // namespace zimra
