// UDF names: the Joliet rules with the UDF limits.
#include "fs/CUDFNameConverter.h"

namespace fs {

namespace {
constexpr CISOFilesystem::CISOLevel1NameConverter::Limits kUdf{125, 127, 127, 16, 125, true, true};
}  // namespace

CISOFilesystem::CUDFNameConverter::CUDFNameConverter(vexa::IEngineManager* manager)
    : CISOJolietNameConverter(manager, kUdf, true) {}

}  // namespace fs
