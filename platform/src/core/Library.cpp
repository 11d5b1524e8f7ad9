/*
 * Loads shared objects under the names of Windows libraries. The path's backslashes become slashes
 * and a .dll ending in any letter case becomes .so, so "PLUG.DLL" opens "./PLUG.so".
 */
#include "platform/library.h"

#include <dlfcn.h>
#include <strings.h>

#include <string>

#include "platform/path.h"

HMODULE LoadLibraryA(const char* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    std::string file = PlatformPath(path);
    const std::string dll = ".dll";
    if (file.size() >= dll.size() && strcasecmp(file.c_str() + file.size() - dll.size(), dll.c_str()) == 0) {
        file.replace(file.size() - dll.size(), dll.size(), ".so");
    }
    // A relative name is a path from the current folder, never a search of the library path.
    if (file.find('/') == std::string::npos) {
        file = "./" + file;
    }
    // RTLD_NOW makes a library with unresolved symbols fail here instead of at a later call.
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    if (module == nullptr || name == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}

BOOL FreeLibrary(HMODULE module)
{
    return module != nullptr && dlclose(module) == 0 ? TRUE : FALSE;
}
