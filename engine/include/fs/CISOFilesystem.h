// The library's entry object: opens existing ISO 9660 volumes, creates new ones, hands out name converters.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IEngineManager.h"
#include "vexa/IFilesystem.h"
#include "vexa/INameConverterFactory.h"

#include <memory>
#include <vector>

namespace fs {

class CISOVolume;

class CISOFilesystem final : public vexa::CInterface_Impl<vexa::IFilesystem, vexa::iid::Filesystem> {
public:
    class CISOLevel1NameConverter;
    class CISOLevel2NameConverter;
    class CISORomeoNameConverter;
    class CISOJolietNameConverter;
    class CUDFNameConverter;
    class CISONullNameConverter;
    class CISOLevel1NameConverterFactory;
    class CISOLevel2NameConverterFactory;
    class CISORomeoNameConverterFactory;
    class CISOJolietNameConverterFactory;
    class CISOJolietRestrictedNameConverterFactory;
    class CISONullNameConverterFactory;
    class CUDFRestrictedNameConverterFactory;

    using Block = std::vector<unsigned char>;

    // A new file system with one reference; every volume it makes gets `options`.
    static CISOFilesystem* create(vexa::IEngineManager* manager, std::uint32_t options);

    vexa::IISOVolume* openVolume(vexa::IReadStream* stream, vexa::IVolumeContext* context) override;
    vexa::IISOVolume* openSessionVolume(vexa::ISession* session, vexa::IVolumeContext* context) override;
    vexa::IISOVolume* createSessionVolume(vexa::ISession* session, vexa::IVolumeContext* context) override;
    vexa::IISOVolume* createVolume(vexa::IVolumeContext* context) override;

    // The factories: each call makes a new one with one reference for the caller.
    virtual vexa::INameConverterFactory* createLevel1NameConverterFactory();
    virtual vexa::INameConverterFactory* createLevel2NameConverterFactory();
    virtual vexa::INameConverterFactory* createRomeoNameConverterFactory();
    virtual vexa::INameConverterFactory* createJolietNameConverterFactory();
    virtual vexa::INameConverterFactory* createJolietRestrictedNameConverterFactory();
    virtual vexa::INameConverterFactory* createNullNameConverterFactory();
    virtual vexa::INameConverterFactory* createUDFRestrictedNameConverterFactory();

    vexa::IEngineManager* engineManager() const { return m_manager.get(); }
    std::uint32_t options() const { return m_options; }

private:
    CISOFilesystem(vexa::IEngineManager* manager, std::uint32_t options);
    ~CISOFilesystem() override = default;

    vexa::IISOVolume* recognise(vexa::IReadStream* stream, std::int64_t startSector, vexa::IVolumeContext* context);

    vexa::CPtr<vexa::IEngineManager> m_manager;
    std::uint32_t m_options;
};

}  // namespace fs
