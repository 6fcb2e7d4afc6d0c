// Small file-system helpers of the device classes: the inquiry log, file facts, free space, current folder.
#pragma once

#include "vexa/EngineTime.h"

#include <cstdint>
#include <string>

namespace scsi {

// Replaces "devicelist_cdr.txt" in the current folder with the formatted text and a line feed; best effort.
void WriteInquiryLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Facts of the file or folder at path; false for an empty or missing path. There is no archive
// attribute here (always false); a name beginning with "." counts as hidden.
bool FileInfo(const std::string& path, bool* isDirectory, std::uint64_t* size, vexa::EngineTime* time,
              bool* hidden, bool* archive);

// Free bytes of the file system that holds path (its nearest existing folder); 0 when unknown.
std::uint64_t FreeBytesOf(const std::string& path);

std::string CurrentDirectory();

}  // namespace scsi
