// The factories of the name converters, one per name space.
#pragma once

#include "fs/CISOJolietNameConverter.h"
#include "fs/CISONullNameConverter.h"
#include "fs/CUDFNameConverter.h"

namespace fs {

// Each factory keeps the engine manager and makes a new converter per call.
template <class Make>
class CNameConverterFactoryBase
    : public vexa::CInterface_Impl<vexa::INameConverterFactory, vexa::iid::NameConverterFactory> {
public:
    explicit CNameConverterFactoryBase(vexa::IEngineManager* manager)
        : m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)) {}
    vexa::INameConverter* createNameConverter() override { return Make()(m_manager.get()); }

private:
    vexa::CPtr<vexa::IEngineManager> m_manager;
};

namespace detail {
template <class Converter>
struct MakeConverter {
    vexa::INameConverter* operator()(vexa::IEngineManager* manager) const { return new Converter(manager); }
};
template <bool Restricted>
struct MakeJoliet {
    vexa::INameConverter* operator()(vexa::IEngineManager* manager) const {
        return new CISOFilesystem::CISOJolietNameConverter(manager, Restricted);
    }
};
}  // namespace detail

class CISOFilesystem::CISOLevel1NameConverterFactory final
    : public CNameConverterFactoryBase<detail::MakeConverter<CISOFilesystem::CISOLevel1NameConverter>> {
    using CNameConverterFactoryBase::CNameConverterFactoryBase;
};
class CISOFilesystem::CISOLevel2NameConverterFactory final
    : public CNameConverterFactoryBase<detail::MakeConverter<CISOFilesystem::CISOLevel2NameConverter>> {
    using CNameConverterFactoryBase::CNameConverterFactoryBase;
};
class CISOFilesystem::CISORomeoNameConverterFactory final
    : public CNameConverterFactoryBase<detail::MakeConverter<CISOFilesystem::CISORomeoNameConverter>> {
    using CNameConverterFactoryBase::CNameConverterFactoryBase;
};
class CISOFilesystem::CISOJolietNameConverterFactory final
    : public CNameConverterFactoryBase<detail::MakeJoliet<false>> {
    using CNameConverterFactoryBase::CNameConverterFactoryBase;
};
class CISOFilesystem::CISOJolietRestrictedNameConverterFactory final
    : public CNameConverterFactoryBase<detail::MakeJoliet<true>> {
    using CNameConverterFactoryBase::CNameConverterFactoryBase;
};
class CISOFilesystem::CISONullNameConverterFactory final
    : public CNameConverterFactoryBase<detail::MakeConverter<CISOFilesystem::CISONullNameConverter>> {
    using CNameConverterFactoryBase::CNameConverterFactoryBase;
};
class CISOFilesystem::CUDFRestrictedNameConverterFactory final
    : public CNameConverterFactoryBase<detail::MakeConverter<CISOFilesystem::CUDFNameConverter>> {
    using CNameConverterFactoryBase::CNameConverterFactoryBase;
};

}  // namespace fs
