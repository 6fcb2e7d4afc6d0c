// Libraries loaded with dlopen, and their loader.
#include "zimra/posix/CDynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra {

namespace posix {

CDynamicLibrary::CDynamicLibrary(const std::string& path) : handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

CDynamicLibrary::CDynamicLibrary(void* handle) : handle(handle) {}

CDynamicLibrary::~CDynamicLibrary() {
    if (handle)
        ::dlclose(handle);
}

void* CDynamicLibrary::getSymbol(const String& name) {
    if (!handle)
        return nullptr;
    return ::dlsym(handle, detail::utf8Of(name).c_str());
}

std::string CDynamicLibraryLoader::fileNameOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    if (file.size() > 4) {
        std::string extension = file.substr(file.size() - 4);
        for (char& c : extension)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (extension == ".dll")
            return folder + "lib" + file.substr(0, file.size() - 4) + ".so";
    }
    return name;
}

std::vector<std::string> CDynamicLibraryLoader::candidatesOf(const std::string& name, const std::string& programFolder) {
    const std::string file = fileNameOf(name);
    if (file.find('/') != std::string::npos)
        return {file};
    return {programFolder + "/" + file, file};
}

P<IDynamicLibrary> CDynamicLibraryLoader::load(const String& name) {
    const std::string text = detail::utf8Of(name);
    if (text.empty())
        return nullptr;
    std::string program(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size());
    program.resize(length > 0 ? static_cast<size_t>(length) : 0);
    const std::string folder = program.substr(0, program.rfind('/') == std::string::npos ? 0 : program.rfind('/'));
    for (const std::string& candidate : candidatesOf(text, folder)) {
        P<CDynamicLibrary> library = create<CDynamicLibrary>(candidate);
        if (library->isLoaded())
            return library;
    }
    return nullptr;
}

}  // namespace posix

template <>
P<IDynamicLibraryLoader>& createSingleton<IDynamicLibraryLoader>(P<IDynamicLibraryLoader>& out) {
    out = create<posix::CDynamicLibraryLoader>();
    return out;
}

}  // namespace zimra
