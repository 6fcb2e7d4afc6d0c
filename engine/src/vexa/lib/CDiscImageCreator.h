// Turns the engine's projects into session images through the disc file-system builder.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IDataComponent.h"
#include "vexa/IDiscImageCreator.h"
#include "vexa/IISOVolume.h"

#include <string>
#include <vector>

namespace vexa::lib {

// Where the data of one source file lies in a built session: what verification compares.
struct FileExtent {
    std::string path;  // the source file (UTF-8)
    std::int64_t block = 0;
    std::uint64_t size = 0;
};

// The creator of a data project (and of a disc-image project, whose image is its one source).
class CDiscImageCreator final : public CThreadSafeInterface_Impl<IDiscImageCreator, iid::DiscImageCreator>,
                                public virtual ICapacityQuery {
public:
    static CDiscImageCreator* create(IProject* project);

    std::uint32_t AddRef() override { return CThreadSafeInterface_Impl::AddRef(); }
    std::uint32_t Release() override { return CThreadSafeInterface_Impl::Release(); }
    bool QueryInterface(InterfaceId id, void** out) override;

    IProject* getProject() override { return m_project.share(); }
    void setImageOutput(std::int32_t value) override { m_imageOutput = value; }
    std::int64_t estimateBlocks(std::int32_t discType, IDiscInfo* medium) override;
    IReadStream* createImage(std::int32_t discType, std::int64_t startBlock, ISession* previous,
                             IVolumeContext* context) override;

    bool fitsOnMedium(IDiscInfo* medium) override;
    std::int64_t requiredBlocks(std::int32_t discType) override;

    // The file extents of the image made last (none for a disc-image project).
    const std::vector<FileExtent>& lastLayout() const { return m_layout; }
    // The isofs options the project's file systems ask for on a disc of that type.
    std::uint32_t fileSystemOptions(std::int32_t discType);

private:
    explicit CDiscImageCreator(IProject* project) : m_project(CPtr<IProject>::retain(project)) {}
    ~CDiscImageCreator() override = default;

    IReadStream* createDataImage(IDataComponent* data, std::int32_t discType, std::int64_t startBlock,
                                 ISession* previous, IVolumeContext* context);

    CPtr<IProject> m_project;
    std::int32_t m_imageOutput = 0;
    CPtr<IISOVolume> m_volume;
    std::vector<FileExtent> m_layout;
};

// The global factory (id 100): makes the creators of the engine's projects; registered factories
// are asked first.
class CDiscImageCreatorFactory final
    : public CThreadSafeInterface_Impl<IDiscImageCreatorFactory, iid::DiscImageCreatorFactory> {
public:
    static CDiscImageCreatorFactory* global();

    IDiscImageCreator* createDiscImageCreator(IProject* project, std::int32_t argument) override;
    bool registerFactory(IDiscImageCreatorFactory* factory) override;

private:
    CDiscImageCreatorFactory() = default;
    ~CDiscImageCreatorFactory() override = default;

    std::vector<CPtr<IDiscImageCreatorFactory>> m_factories;
};

}  // namespace vexa::lib
