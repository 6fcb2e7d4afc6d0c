// What the format loaders share: the extension test, opening a URI, and the raising forms of loading.
#pragma once

#include <initializer_list>

#include "zimra/IConstEnum.h"
#include "zimra/IInStream.h"
#include "zimra/IURI.h"
#include "zimra/IValueList.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/String.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

// A new array (growth step 10) of the given extension strings, as its enumeration.
P<IConstEnum> makeExtensionList(std::initializer_list<const char*> extensions);

// True when the URI's extension equals one of the list's strings (compared as the URI compares extensions).
bool passesExtensionTest(const IURI* uri, IConstEnum& extensions);

// The URI opened for reading through the global stream manager (CFileNotFoundError when none opens it).
P<IInStream> openForReading(const IURI& uri);

// The value of a boolean option, false without options.
bool optionFlag(const PFrail<IValueList>& options, const char* key);

// The stream's URI, or null.
P<IURI> uriOf(IInStream& stream);

// `image`, or CFileFormatNotSupportedError naming the URI when it is null.
P<IImage> imageOrNotSupported(P<IImage> image, const IURI* uri);

}  // namespace zimra::gui
