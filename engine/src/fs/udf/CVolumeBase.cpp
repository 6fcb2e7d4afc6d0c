// The texts and partition readers of a UDF volume.
#include "fs/udf/CVolumeBase.h"

namespace fs::udf {

CVolumeBase::CVolumeBase() = default;

CVolumeBase::~CVolumeBase() { m_readers.clear(); }

}  // namespace fs::udf
