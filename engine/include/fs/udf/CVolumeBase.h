// The texts and the reading side's partition readers a UDF volume keeps.
#pragma once

#include "fs/udf/UdfFormat.h"

#include <string>

namespace fs::udf {

class CVolumeBase {
public:
    CVolumeBase();
    virtual ~CVolumeBase();

    const CPartitionReaders& readers() const { return m_readers; }
    CPartitionReaders& readers() { return m_readers; }

protected:
    std::u16string m_label;
    std::u16string m_filesystemName{u"UNKNOWN FILESYSTEM"};
    std::u16string m_partitionName{u"UNKNOWN PARTITION"};
    std::u16string m_implementation;
    std::u16string m_application;
    std::u16string m_volumeSetIdentifier;
    CPartitionReaders m_readers;
};

}  // namespace fs::udf
