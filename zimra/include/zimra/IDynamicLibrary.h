// Libraries loaded at run time, and the loader of the global object factory.
#pragma once

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

// The library stays loaded for as long as its object lives.
class IDynamicLibrary : public virtual IBase {
public:
    // The address of an exported function or variable, or null.
    virtual void* getSymbol(const String& name) = 0;
    virtual bool isLoaded() = 0;
};

class IDynamicLibraryLoader : public virtual IBase {
public:
    // A path, or a file name: "NAME.dll" stands for "libNAME.so"; a name without folder is looked for
    // beside the program first, then where the system looks. Null when nothing loads.
    virtual P<IDynamicLibrary> load(const String& name) = 0;
};

template <>
P<IDynamicLibraryLoader>& createSingleton<IDynamicLibraryLoader>(P<IDynamicLibraryLoader>& out);

}  // namespace zimra
