// The failure of a remote procedure call: the text is the message, the description stays empty.
#pragma once

#include "zimra/CException.h"

namespace zimra {

class CRemoteException : public CException {
public:
    explicit CRemoteException(const String& message, const String& description = String(""));
    // The texts of another framework exception.
    explicit CRemoteException(const CException& other);
};

}  // namespace zimra
