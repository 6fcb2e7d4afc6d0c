// One ISO 9660 volume: built from a node tree into an image stream, or opened from an existing image.
#pragma once

#include "fs/IsoDefinitions.h"
#include "fs/IsoRecords.h"
#include "vexa/CDVDVideoFolderLayout.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IEngineManager.h"
#include "vexa/IUDFVolume.h"
#include "vexa/IXAVolume.h"

#include <array>
#include <memory>
#include <vector>

namespace fs {

class CException;
class CISODirectory;
class CISOFile;
class CISOFilesystem;
class CISONode;

class CISOVolume final : public vexa::CInterface_Impl<vexa::IVolume, vexa::iid::Volume>,
                         public virtual vexa::IXAVolume,
                         public virtual vexa::IUDFVolume {
public:
    class CBlockAllocator;
    class CISODirectoryHierachy;
    class CISOJolietDirectoryHierachy;
    class CISODirectoryRecordTable;
    class CISOJolietDirectoryRecordTable;
    class CISOPathTable;

    using Descriptor = std::array<unsigned char, 2048>;
    using Block = std::vector<unsigned char>;

    // An empty volume to be filled and built.
    CISOVolume(vexa::IEngineManager* manager, vexa::IVolumeContext* context, CISOFilesystem* filesystem,
               std::uint32_t options, std::int32_t startBlock);
    // A sealed volume over an existing image: `primary` indexes `descriptors`.
    CISOVolume(vexa::IEngineManager* manager, vexa::IVolumeContext* context, CISOFilesystem* filesystem,
               vexa::IReadStream* source, std::size_t primary, std::vector<Descriptor> descriptors,
               std::vector<Block> pathTable, std::uint32_t options, std::int32_t startBlock);

    std::uint32_t AddRef() override { return CInterface_Impl::AddRef(); }
    std::uint32_t Release() override { return CInterface_Impl::Release(); }
    bool QueryInterface(vexa::InterfaceId id, void** out) override;

    // vexa::IVolume
    bool build(std::uint32_t options) override;
    vexa::IReadStream* imageStream() override;
    bool reset() override;
    bool isSealed() override { return m_sealed; }
    vexa::IDirectory* rootDirectory() override;
    vexa::IInterface* reservedQuery() override { return nullptr; }
    vexa::IString* volumeName() override { return m_name.share(); }
    bool setVolumeName(vexa::IString* name) override;
    std::uint64_t estimateImageSize(std::int32_t extraFiles, std::int32_t extraDirectories) override;
    bool attachToSession(vexa::ISession* session) override;
    bool fitsSession(vexa::ISession* session) override;
    vexa::INameConverterFactory* nameConverterFactory() override;

    // Own operations, reached through the private id.
    // Hands the built image over: `out` receives a stream that keeps everything it reads from.
    virtual bool takeImage(vexa::IReadStream** out);
    virtual void setStartBlock(std::int32_t block);
    virtual bool isBuilding() { return m_building; }

    // vexa::IISOVolume
    bool setOptions(std::uint32_t options) override {
        m_options = options;
        return true;
    }
    std::uint32_t options() override { return m_options; }
    bool hasJolietTree() override { return m_joliet != nullptr && (m_options & option::Joliet); }
    vexa::IFile* createLooseFile(vexa::IString* name, std::int32_t block, vexa::IReadStream* stream) override;
    vexa::IEnum* enumerateLooseFiles() override;
    void removeLooseFile(vexa::INode* file) override;
    bool setBootEntry(vexa::IBootEntry* entry) override;
    bool setBootImage(vexa::IReadStream* image) override;
    vexa::IBootEntry* bootEntry() override { return m_bootEntry.share(); }
    vexa::IReadStream* bootImage() override { return m_bootImage.share(); }
    bool isBootable() override { return m_bootEntry != nullptr; }
    // vexa::IXAVolume
    vexa::IFile* createLooseXAFile(vexa::IString* name, std::int32_t block, vexa::IReadStream* stream,
                                   std::int32_t xaFlags, std::int32_t fileNumber) override;
    // vexa::IUDFVolume
    std::int32_t udfIdentifierWidth() override { return m_udfIdentifierWidth; }
    void setUdfIdentifierWidth(std::int32_t width) override { m_udfIdentifierWidth = width; }

    // For the other parts of the library.
    std::int32_t directoryCount(std::int32_t treeKind) const;
    CISODirectory* directoryAt(std::int32_t treeKind, std::int32_t index) const;
    std::int32_t placeAnywhere(vexa::IReadStream* stream);
    std::int32_t placeAtOrAfter(vexa::IReadStream* stream, std::int32_t block);
    std::int32_t placeAt(vexa::IReadStream* stream, std::int32_t block, std::int32_t kind);
    void addToFileData(std::int64_t bytes) { m_usedBytes += bytes; }
    void countNodes(std::int32_t files, std::int32_t directories) {
        m_fileCount += files;
        m_directoryCount += directories;
    }
    vexa::IEngineManager* engineManager() const { return m_manager.get(); }
    vexa::IVolumeContext* context() const { return m_context.get(); }
    CISOFilesystem* fileSystem() const { return m_filesystem.get(); }
    std::uint64_t imageSize() const { return m_imageSize; }
    std::int32_t startBlock() const { return m_startBlock; }
    std::int32_t firstDataBlock() const { return m_firstDataBlock; }
    std::int32_t fileCount() const { return m_fileCount; }
    std::int32_t directoryTotal() const { return m_directoryCount; }
    std::int64_t usedBytes() const { return m_usedBytes; }
    bool isOpened() const { return m_opened; }
    CISODirectory* root() const { return m_root.get(); }
    const std::vector<vexa::CPtr<CISOFile>>& looseFiles() const { return m_looseFiles; }
    const Descriptor& primaryDescriptor() const { return *m_primary; }
    const Descriptor* jolietDescriptor() const { return m_joliet.get(); }
    const Descriptor* bootRecord() const { return m_bootRecord.get(); }
    const Descriptor& setTerminator() const { return *m_terminator; }
    // Marks a new volume as describing an empty medium.
    void markEmptyMedium();
    // The name of a node read from an existing image.
    vexa::IString* nameFromRecord(const unsigned char* record);
    // Reports `code` to the context unless muted; codes of 0 and below also become the last error.
    void report(std::int32_t code, vexa::IMessageParameters* parameters = nullptr,
                std::int32_t category = vexa::msg::CategoryFilesystem,
                std::int32_t severity = vexa::msg::SeverityError);
    vexa::IMessageParameters* createParameters();
    // The time the descriptors of a new volume carry; the build refreshes nothing else.
    static void writeVolumeDates(Descriptor& descriptor);

private:
    struct BuildParts;
    class CImageHolder;

    ~CISOVolume() override;

    void initialise();
    void prepareDescriptors();
    void prepareUdfRecognition();
    void enterLooseFile(CISOFile* file);
    bool placeSystemAreaAndDescriptors();
    bool placeLooseFiles();
    bool placeBootImage();
    bool placeDirectoryFiles(CISODirectory* directory, bool placeAnew);
    void collectDirectories();
    void buildUdfOnlyReadmeTree();
    bool isCancelled();
    void setProgress(double percent);
    void addProgress(double amount);
    vexa::IReadStream* wrapXA(vexa::IReadStream* stream, std::int32_t flags);
    void makeDescriptorsPrivate();
    // The UDF side of a bridge image.
    bool placeUdfRecognitionSequence(std::int32_t& block);
    bool udfFirstPass();
    bool udfSecondPass();
    void markIsoPlacements();
    void reportUdfFailure(const CException& failure);
    static vexa::IReadStream* xaFiller(void* context, std::uint64_t offset, std::uint64_t length,
                                       std::int32_t blockSize, vexa::IVolumeContext* volumeContext);

    bool m_sealed = false;
    bool m_opened = false;
    std::int32_t m_udfIdentifierWidth = 16;
    std::uint32_t m_options = 0;
    vexa::CPtr<vexa::IString> m_name;
    vexa::CPtr<CISODirectory> m_root;
    vexa::CPtr<vexa::IEngineManager> m_manager;
    vexa::CPtr<vexa::IVolumeContext> m_context;
    double m_progress = 0;
    double m_progressStep = 0;
    std::vector<std::shared_ptr<Descriptor>> m_descriptorList;
    std::shared_ptr<Descriptor> m_terminator;
    std::shared_ptr<std::array<unsigned char, 8192>> m_udfRecognition;
    std::shared_ptr<Descriptor> m_bootRecord;
    std::uint64_t m_imageSize = 0;
    vexa::CPtr<CISOFilesystem> m_filesystem;
    vexa::CPtr<vexa::IReadStream> m_image;
    std::shared_ptr<Descriptor> m_primary;
    std::shared_ptr<Descriptor> m_joliet;
    std::vector<Block> m_pathTable;
    bool m_building = false;
    std::int32_t m_startBlock = 0;
    std::int32_t m_alignmentUnit = 32;
    std::vector<vexa::CPtr<CISOFile>> m_looseFiles;
    std::shared_ptr<BuildParts> m_parts;
    std::unique_ptr<CBlockAllocator> m_allocator;
    std::vector<vexa::CPtr<CISODirectory>> m_directories;
    std::int32_t m_firstDataBlock = 257;
    std::int32_t m_fileCount = 0;
    std::int32_t m_directoryCount = 0;
    std::int64_t m_usedBytes = 0;
    vexa::CDVDVideoFolderLayout m_dvdLayout;
    vexa::CPtr<vexa::IBootEntry> m_bootEntry;
    vexa::CPtr<vexa::IReadStream> m_bootImage;
    vexa::CPtr<CISODirectory> m_udfOnlyRoot;
};

}  // namespace fs
