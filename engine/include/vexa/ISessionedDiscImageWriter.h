// The writer (interface id 88): writes, simulates and verifies a creator's image on a recorder.
#pragma once

#include "vexa/IDiscImageCreator.h"
#include "vexa/IOptions.h"
#include "vexa/IRecorder.h"

namespace vexa {

// Every operation reports its progress and messages through the manager's feedback object and
// answers success; the reason of a failure is the message reported last (and the last error).
struct ISessionedDiscImageWriter : virtual IInterface {
    virtual bool setOptions(IOptions* options) = 0;
    // Null: no creator.
    virtual void setDiscImageCreator(IDiscImageCreator* creator) = 0;
    virtual void setRecorder(IRecorder* recorder) = 0;
    virtual bool mustErase() = 0;
    // `mustReload` receives whether the medium must be loaded again.
    virtual bool erase(bool quick, bool* mustReload) = 0;
    virtual bool mustCache() = 0;
    virtual bool cache() = 0;
    virtual bool write() = 0;
    virtual bool simulate() = 0;
    // Reads the last written session back with `recorder` and compares it with the sources.
    virtual bool verify(IRecorder* recorder) = 0;
    virtual bool takeOverMedium(IDiscInfo* medium) = 0;
    // Lays the image out once so that its size and faults are known before writing.
    virtual bool prepareImage() = 0;
    virtual void reset() = 0;
    virtual IOptionsFilterProvider* getOptionsFilterProvider() = 0;

protected:
    virtual ~ISessionedDiscImageWriter() = default;
};

}  // namespace vexa
