// The main program's binding to the launcher library: libVarnix.so is loaded from the
// application directory at the first call and kept for every later call.
#pragma once
#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <cstdint>
#include <dlfcn.h>
#include <string>

namespace Varnix {

using StartProcessFn = std::int32_t (*)(const char*, const char*);

// The library's entry. Raises basic::Error 53 "File not found" when the library is missing, 48
// when it cannot be loaded and 453 when it lacks the entry (detail: the library's path and the
// loader's reason). A failed load is tried again at the next call.
inline StartProcessFn startProcessEntry() {
    static StartProcessFn entry = nullptr;
    if (entry)
        return entry;
    const std::string path = basic::AppDir() + "libVarnix.so";
    if (!basic::FileExists(path))
        basic::raise(basic::ErrFileNotFound, path);
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        basic::raise(48, path + (why ? std::string(" (") + why + ")" : std::string()));
    }
    void* sym = dlsym(lib, "StartProcess");
    if (!sym) {
        dlclose(lib);
        basic::raise(453, path + " (no entry StartProcess)");
    }
    entry = reinterpret_cast<StartProcessFn>(sym);
    return entry;
}

// Starts a program named without a directory ("dovxw95b.exe", "USFlow.exe") with its argument
// string and waits until it has ended: 1 when it ran, 0 when it could not be started.
inline std::int32_t StartProcess(const std::string& program, const std::string& arguments) {
    return startProcessEntry()(program.c_str(), arguments.c_str());
}

} // namespace Varnix
