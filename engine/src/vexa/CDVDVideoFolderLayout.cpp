// The layout of a VIDEO_TS folder.
#include "vexa/CDVDVideoFolderLayout.h"

namespace vexa {

bool CDVDVideoFolderLayout::analyse() {
    // Nothing hands this layout the folder's parsed IFO files, so it cannot place the folder.
    m_titleSets.clear();
    m_paddingBlocks = 0;
    m_state = -1;
    m_errorCode = kNoIfoData;
    return false;
}

}  // namespace vexa
