// UDF names: the Joliet rules with the longer UDF limits, always restricted.
#pragma once

#include "fs/CISOJolietNameConverter.h"

namespace fs {

class CISOFilesystem::CUDFNameConverter : public CISOFilesystem::CISOJolietNameConverter {
public:
    explicit CUDFNameConverter(vexa::IEngineManager* manager);
};

}  // namespace fs
