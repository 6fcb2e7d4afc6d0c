// Making entries, and the two rules every text format shares: entry text to location and back.
#pragma once

#include "playlist/IPlaylistItem.h"

namespace playlist {

zimra::P<IPlaylistItem> createItem(const zimra::IURI& location, const zimra::String& title);
zimra::P<IPlaylistItem> createItem(const zimra::IURI& location, const zimra::String& title, double duration);
// The location is made from a local path by the path service.
zimra::P<IPlaylistItem> createItem(const zimra::String& path, const zimra::String& title);

// An entry line's text as a location against the playlist's folder: a text with "://" after its first
// character is a URI; otherwise a path (backslashes taken as separators), relative ones resolved against
// the folder. Null for an empty text.
zimra::P<zimra::IURI> locationFromText(const zimra::String& text, const zimra::IURI* folder);

// The text a writer puts into a playlist for a location: the local path of a file URI, the URI's text for
// other schemes, empty for a null or empty location.
zimra::String textFromLocation(const zimra::IURI* location);

// True for a location no writer can name: null, empty, a folder, or a portable-device location.
bool isUnwritableLocation(const zimra::IURI* location);

}  // namespace playlist
