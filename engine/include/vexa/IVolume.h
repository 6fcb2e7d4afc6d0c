// A volume of a disc file system: the object an image is built from (interface id 27).
#pragma once

#include "vexa/IDirectory.h"
#include "vexa/INameConverterFactory.h"
#include "vexa/ISession.h"

namespace vexa {

struct IVolume : virtual IInterface {
    // Bit 0 of `options`: place every file anew.
    virtual bool build(std::uint32_t options) = 0;
    virtual IReadStream* imageStream() = 0;
    virtual bool reset() = 0;
    virtual bool isSealed() = 0;
    virtual IDirectory* rootDirectory() = 0;
    // Reserved by the engine; answered with null.
    virtual IInterface* reservedQuery() = 0;
    virtual IString* volumeName() = 0;
    virtual bool setVolumeName(IString* name) = 0;
    virtual std::uint64_t estimateImageSize(std::int32_t extraFiles, std::int32_t extraDirectories) = 0;
    virtual bool attachToSession(ISession* session) = 0;
    virtual bool fitsSession(ISession* session) = 0;
    virtual INameConverterFactory* nameConverterFactory() = 0;

protected:
    virtual ~IVolume() = default;
};

}  // namespace vexa
