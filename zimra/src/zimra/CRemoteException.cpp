// The remote-call failure.
#include "zimra/CRemoteException.h"

namespace zimra {

CRemoteException::CRemoteException(const String& message, const String& description)
    : CException(message, description) {}

CRemoteException::CRemoteException(const CException& other)
    : CException(other.getMessage(), other.getDescription()) {}

}  // namespace zimra
