// The layout of a VIDEO_TS folder: the placement the DVD-Video files of a folder need.
#pragma once

#include <cstdint>
#include <vector>

namespace vexa {

class CDVDVideoFolderLayout {
public:
    static constexpr std::int32_t kNoIfoData = -106;

    struct TitleSet {
        std::int32_t errorCode = 0;
    };

    // Decides whether the folder can be laid out; without parsed IFO data it cannot.
    bool analyse();
    std::int32_t errorCode() const { return m_errorCode; }
    // 1 usable, 0 unusable, -1 error.
    std::int32_t state() const { return m_state; }
    std::int32_t titleSetCount() const { return static_cast<std::int32_t>(m_titleSets.size()); }
    std::int32_t titleSetErrorCode(std::int32_t index) const { return m_titleSets.at(index).errorCode; }
    std::int64_t paddingBlockCount() const { return m_paddingBlocks; }

private:
    std::int32_t m_state = 0;
    std::int32_t m_errorCode = 0;
    std::int64_t m_paddingBlocks = 0;
    std::vector<TitleSet> m_titleSets;
};

}  // namespace vexa
