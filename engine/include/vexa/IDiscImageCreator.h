// Turning a project into the blocks of a disc: the disc-image creator and its factory (id 100).
#pragma once

#include "vexa/IProject.h"
#include "vexa/IRecorder.h"
#include "vexa/IVolumeContext.h"

namespace vexa {

struct IDiscImageCreator : virtual IInterface {
    // The project, with a reference.
    virtual IProject* getProject() = 0;
    // Set when the project goes to an image file instead of a disc.
    virtual void setImageOutput(std::int32_t value) = 0;
    // Blocks the project needs on a medium of that type when written as the next session of
    // `medium` (null: a blank medium); -1 when the project cannot be laid out.
    virtual std::int64_t estimateBlocks(std::int32_t discType, IDiscInfo* medium) = 0;
    // The session's blocks, to be placed from `startBlock` on, continuing `previous` when given;
    // null on failure (the reason went to `context`).
    virtual IReadStream* createImage(std::int32_t discType, std::int64_t startBlock, ISession* previous,
                                     IVolumeContext* context) = 0;

protected:
    virtual ~IDiscImageCreator() = default;
};

// Capacity questions about a creator's project (interface id 170).
struct ICapacityQuery : virtual IInterface {
    virtual bool fitsOnMedium(IDiscInfo* medium) = 0;
    virtual std::int64_t requiredBlocks(std::int32_t discType) = 0;

protected:
    virtual ~ICapacityQuery() = default;
};

struct IDiscImageCreatorFactory : virtual IInterface {
    // The creator for a project with a reference, or null when no registered factory takes it.
    virtual IDiscImageCreator* createDiscImageCreator(IProject* project, std::int32_t argument) = 0;
    // Further factories asked first (the audio, video and Microsoft ISO ones).
    virtual bool registerFactory(IDiscImageCreatorFactory* factory) = 0;

protected:
    virtual ~IDiscImageCreatorFactory() = default;
};

}  // namespace vexa
