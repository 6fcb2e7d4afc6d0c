// The outline of a shaped top-level window: one byte per pixel, row after row, non-zero inside.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CSize.h"

namespace zimra::gui {

class IWindowShapeMask : public virtual IBase {
public:
    // Whether the outline must be cut again for a window of this size.
    virtual bool hasChangedForSize(const CSize& size) = 0;
    virtual CSize getSize() = 0;
    // getSize().width * getSize().height bytes.
    virtual const uint8_t* getBytes() = 0;
};

// A fixed mask that does not follow the window's size.
class CWindowShapeMask : public CObject, public virtual IWindowShapeMask {
public:
    // Bytes beyond the size are ignored, missing ones are outside.
    CWindowShapeMask(const CSize& size, std::vector<uint8_t> bytes) : size(size), bytes(std::move(bytes)) {
        const int64_t count = static_cast<int64_t>(size.width > 0 ? size.width : 0) * (size.height > 0 ? size.height : 0);
        this->bytes.resize(static_cast<size_t>(count), 0);
    }
    bool hasChangedForSize(const CSize&) override { return false; }
    CSize getSize() override { return size; }
    const uint8_t* getBytes() override { return bytes.data(); }

private:
    CSize size;
    std::vector<uint8_t> bytes;
};

}  // namespace zimra::gui
