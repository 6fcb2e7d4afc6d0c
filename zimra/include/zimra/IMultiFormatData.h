// Data that is dragged, dropped or copied: one content type and named formats that each give the data.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// The content types and formats the clipboard and drag-and-drop bridge understands:
//   content type "uri", format "string": a string (IString) holding one URI text;
//   content type "multipleURIs", format "stringEnum": an IConstEnum of strings, each a URI text;
//   any other pair: any framework object, which travels only inside this process.
class IMultiFormatData : public virtual IBase {
public:
    virtual String getContentType() = 0;
    virtual bool hasFormat(const String& name) = 0;
    // The format names as strings.
    virtual P<IConstEnum> getFormats() = 0;
    // Null when the format is absent.
    virtual P<IBase> getData(const String& name) = 0;
};

}  // namespace zimra
