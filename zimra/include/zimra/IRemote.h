// The endpoint of the remote-call protocol as its users see it.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"
#include "zimra/P.h"

namespace zimra {

class IRemote : public virtual IBase {
public:
    // Serves one incoming call; false at once while a work thread serves instead.
    virtual bool processNextCall() = 0;
    // Sends the one-way call "Quit".
    virtual void quit() = 0;
    virtual P<IDataInStream> getInStream() = 0;
    virtual P<IDataOutStream> getOutStream() = 0;
};

}  // namespace zimra
