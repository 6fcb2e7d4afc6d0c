// The global multi-URL serializer (id 110): project files and disc-image files.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/IMultiURLSerializer.h"

namespace vexa::lib {

class CSerializer final : public CThreadSafeInterface_Impl<IMultiURLSerializer, iid::MultiURLSerializer> {
public:
    static CSerializer* global();

    IFileFormat* getFileFormat(IString* name) override;
    bool saveProject(IProject* project, IString* path) override;
    IProject* loadProject(IString* path) override;
    bool saveDiscImage(IDiscImageCreator* creator, IString* path, IFileFormat* format) override;
    IReadStream* openDiscImage(IString* path, std::int32_t* discType) override;

private:
    CSerializer() = default;
    ~CSerializer() override = default;
};

}  // namespace vexa::lib
