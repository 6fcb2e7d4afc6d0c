// libjpeg's error handling as the framework needs it: a fatal error jumps back to the caller instead of ending
// the process, and warnings are counted, never printed.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace zimra::gui {

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
    bool dataEnded;  // a warning said the compressed data ran out (its end, or a marker in mid-scan)
};

// Installs the manager on a compressor or decompressor (before jpeg_create_*). After a fatal error the
// program continues at the setjmp on `jump` with the library's text in `message`.
jpeg_error_mgr* installJpegErrors(JpegErrorManager& manager);

}  // namespace zimra::gui
