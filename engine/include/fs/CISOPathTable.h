// A type L (little-endian) or type M (big-endian) path table of one directory tree.
#pragma once

#include "fs/CISODirectoryHierachy.h"

namespace fs {

class CISOVolume::CISOPathTable {
public:
    CISOPathTable(vexa::IEngineManager* manager, CISODirectoryHierachy* hierarchy, bool littleEndian);
    virtual ~CISOPathTable() = default;

    bool computeSize();
    void fill();
    vexa::IReadStream* stream() const { return m_stream.get(); }
    std::uint32_t totalSize() const { return m_totalSize; }

private:
    vexa::CPtr<vexa::IEngineManager> m_manager;
    CISODirectoryHierachy* m_hierarchy;
    bool m_littleEndian;
    std::vector<unsigned char> m_table;
    vexa::CPtr<vexa::IReadStream> m_stream;
    std::uint32_t m_totalSize = 0;
};

}  // namespace fs
