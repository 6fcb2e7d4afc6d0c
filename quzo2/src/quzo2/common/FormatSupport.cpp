// What every writer of the framework does alike.
#include "quzo2/common/FormatSupport.h"

#include "zimra/CGlobalObjFactory.h"
#include "zimra/IStreamManager.h"

namespace quzo2::common {

void logFormat(IQUZOContext& context, int32_t level, const zimra::String& text) {
    if (zimra::P<ILogManager> log = context.getLog())
        log->logText(level, text);
}

zimra::P<zimra::ISeekableOutStream> openFormatOutStream(const zimra::IURI& uri) {
    return zimra::CGlobalObjFactory::get<zimra::IStreamManager>()->createSeekableOutStream(
        uri, zimra::IStreamFactory::kShareExclusive, zimra::IStreamFactory::kCreateAlways, false);
}

}  // namespace quzo2::common
