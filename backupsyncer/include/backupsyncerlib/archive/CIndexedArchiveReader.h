// Collects an archive's global index from its last parts, so that single items can be found and read.
#pragma once

#include "backupsyncerlib/archive/CArchiveReader.h"

#include <vector>

namespace crvarc {

class CIndexedArchiveReader : public CArchiveReader {
public:
    struct IndexedItem {
        CArchiveItemInfo info;
        std::uint32_t firstPart;
        std::uint64_t streamOffset;
        std::uint64_t inStreamOffset;
    };

    CIndexedArchiveReader(int version, IMultiPartStream* source);

    // True while another part is needed: present the part getNeededPart names and call again.
    bool loadIndexPart();
    // -1: the last part, whose number is not known yet.
    int getNeededPart() const { return neededPart_; }
    int getPartCount() const { return partCount_; }
    std::size_t getItemCount() const { return items_.size(); }
    const IndexedItem& getItem(std::size_t index) const { return items_.at(index); }

private:
    std::unique_ptr<IDecompressor> indexDecompressor_;
    bool moreIndexNeeded_ = true;
    int wantedPart_ = -1;
    int neededPart_ = -1;
    int partCount_ = -1;
    std::vector<IndexedItem> items_;
};

}  // namespace crvarc
