// libjpeg error handling that never ends the process.
#include "JpegSupport.h"

#include <cstring>

#include <jerror.h>

namespace zimra::gui {

namespace jpegsupport {

void jpegFatal(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void jpegMessage(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    ++manager->warnings;
    if (info->err->msg_code == JWRN_HIT_MARKER || info->err->msg_code == JWRN_JPEG_EOF)
        manager->dataEnded = true;
}

void jpegOutput(j_common_ptr) {}

}  // namespace jpegsupport

jpeg_error_mgr* installJpegErrors(JpegErrorManager& manager) {
    jpeg_error_mgr* base = jpeg_std_error(&manager.base);
    base->error_exit = jpegsupport::jpegFatal;
    base->emit_message = jpegsupport::jpegMessage;
    base->output_message = jpegsupport::jpegOutput;
    manager.message[0] = '\0';
    manager.warnings = 0;
    manager.dataEnded = false;
    return base;
}

}  // namespace zimra::gui
