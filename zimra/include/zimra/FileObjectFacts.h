// What file objects of every file system answer alike: attribute flags, icons and type names by name.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Attribute flags of file objects.
constexpr int32_t kFileAttributeHidden = 1;
constexpr int32_t kFileAttributeReadOnly = 2;

// The icon URI of an item by its kind and name: "themeicon:folder" (or "folder-open") for a folder,
// "mimeicon:" and the MIME type of the name's extension for a file ("application/octet-stream" when it is
// unknown).
P<IURI> iconURIOfItem(const String& name, bool folder, bool open);
// The description of the name's extension by the file-types manager; empty when there is none.
String typeNameOfItem(const String& name);

// The flags of a local item: hidden when its name begins with ".", read-only when its owner may not
// write it. 0 for an item that cannot be read.
int32_t attributesOfPath(const std::string& path);
// Sets or clears the read-only flag (all write permissions off, or the owner's on); the hidden flag is
// part of a name here and stays as the name has it. Raises the error of the file system (naming the URI).
void setAttributesOfPath(const std::string& path, int32_t flags, const IURI& uri);

}  // namespace zimra
