// Libraries loaded with dlopen, and their loader.
#pragma once

#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IDynamicLibrary.h"

namespace zimra::posix {

class CDynamicLibrary : public CObject, public virtual IDynamicLibrary {
public:
    // Loads the library at the path (not loaded when that fails).
    explicit CDynamicLibrary(const std::string& path);
    // Takes over a handle of dlopen, which the object closes.
    explicit CDynamicLibrary(void* handle);
    ~CDynamicLibrary() override;
    CDynamicLibrary(const CDynamicLibrary&) = delete;
    CDynamicLibrary& operator=(const CDynamicLibrary&) = delete;

    void* getSymbol(const String& name) override;
    bool isLoaded() override { return handle != nullptr; }
    void* getHandle() const { return handle; }

private:
    void* handle = nullptr;
};

class CDynamicLibraryLoader : public CObject, public virtual IDynamicLibraryLoader {
public:
    P<IDynamicLibrary> load(const String& name) override;

    // The one place where a Windows library name becomes this system's: "NAME.dll" (any case) is
    // "libNAME.so"; other names stay as they are.
    static std::string fileNameOf(const std::string& name);
    // The paths tried for a name, in order: a name with a folder as it is; a bare name beside the
    // program, then as it is for the system's search.
    static std::vector<std::string> candidatesOf(const std::string& name, const std::string& programFolder);
};

}  // namespace zimra::posix
