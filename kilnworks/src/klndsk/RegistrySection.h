// The registry keys under which the application's services keep their values.
#pragma once

#include <string>

#include "zimra/IValueStore.h"
#include "zimra/P.h"

namespace klndsk {

// The key `name` below `key` ("\"-separated, below HKEY_CURRENT_USER), opened for reading and writing.
// Throws the framework's error when the registry store cannot be opened.
zimra::P<zimra::IValueStore> OpenRegistrySection(const std::u16string& key, const std::string& name);
// The application's key, or the program's own when no application object is registered.
std::u16string ApplicationRegistryKey();
// The family's common key, or the program family's own when no application object is registered.
std::u16string CommonRegistryKey();

}  // namespace klndsk
